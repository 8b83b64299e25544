/*
 * Runs the labels dialog around one state object. The page loads a first batch of products into
 * state_, picksView() builds the search, the per-row box and the list over it, and takeFound()
 * merges what later searches find. Plus and minus arrive in step(), which changes the pick and has
 * the list and the print button redrawn. Printing copies what it needs out of state_, makes the
 * PDF in a job and hands the bytes to the share dialog. list_ and perRow_ are null while no
 * products are shown, so they are tested before use.
 */
#include "screens/backoffice/products/labels/LabelsScreen.h"

#include "app/jobs/JobRunner.h"
#include "app/kit/DialogParts.h"
#include "app/kit/FocusOrder.h"
#include "app/kit/ListPage.h"
#include "app/kit/ProductSearch.h"
#include "app/kit/ScreenCall.h"
#include "app/state/AppState.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/ThemeHooks.h"
#include "app/widgets/forms/DialogFit.h"
#include "app/widgets/forms/FormField.h"
#include "app/widgets/lists/SearchField.h"
#include "documents/PdfShareDialog.h"
#include "i18n/Translation.h"
#include "output/fonts/PdfFonts.h"
#include "output/labels/LabelSheet.h"
#include "screens/backoffice/products/labels/LabelIcons.h"
#include "screens/backoffice/products/labels/LabelPickList.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace mw {

namespace {

// Only products whose first variant carries a code can have a label.
const std::string kCoded = "&coded=1";

// The content area asks for 560 x 460 and gives up height on a small screen.
class LabelsContentArea : public QWidget {
  public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {560, 460}; }
    QSize minimumSizeHint() const override { return {480, 220}; }
};

}  // namespace

LabelsScreen::LabelsScreen(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("labelsDialog"));
    FocusOrder::follow(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 18, 20, 14);
    outer->setSpacing(12);
    addDialogHeading(this, outer, mw::tr("Print barcode labels"), QStringLiteral("labelsTitle"));
    // The content area is wider than a form dialog's.
    setMaximumWidth(560 + 40);

    auto* area = new LabelsContentArea(this);
    auto* areaColumn = new QVBoxLayout(area);
    areaColumn->setContentsMargins(0, 0, 0, 0);
    page_ = new ListPage(QStringLiteral("labelsBody"), area);
    // The first products that can carry a label, never the whole catalogue: typing in the search
    // finds the others.
    search_ = new ProductSearch(this, kCoded);
    connect(search_, &ProductSearch::found, this,
            [this](const QString&, const Json& reply) { takeFound(reply); });
    // Three steps: fetch the reply, read it into picks, keep them. The last one's result tells the
    // page whether there is anything to list. It looks at all picks known so far, and take() never
    // removes any, so a reload that finds nothing still counts as having products.
    page_->setSource<std::vector<LabelPick>>(
        [] { return AppState::instance().api().get(ProductSearch::pathFor(QString(), kCoded)); },
        [](Json& reply) { return LabelsScreenState::picksFrom(reply); },
        [this](std::vector<LabelPick>& picks) {
            state_.take(std::move(picks));
            return !state_.picks.empty();
        });
    page_->setViews(
        mw::tr("Could not load products."),
        [this]() -> QWidget* {
            QLabel* none = plainLabel(mw::tr("Products need a barcode or SKU to get a label."), this);
            none->setAlignment(Qt::AlignCenter);
            return none;
        },
        [this] { return picksView(); });
    connect(page_, &ListPage::statusChanged, this, [this](ListPage::Status status) {
        state_.loading = status == ListPage::Status::Loading;
        // These two belong to the view picksView() made. They are dropped in every status that
        // does not show it, so that a late search reply or a step does not reach a widget that is
        // gone.
        if (status != ListPage::Status::Loaded || state_.picks.empty()) {
            list_ = nullptr;
            perRow_ = nullptr;
        }
        redrawPrint();
    });
    areaColumn->addWidget(page_);
    outer->addWidget(area, 1);

    failure_ = plainLabel(QString(), this, "labelsError");
    setThemedStyleSheet(failure_, [](const Theme& t) {
        return QStringLiteral("QLabel { color: %1; }").arg(t.colors.error.name());
    });
    failure_->hide();
    outer->addWidget(failure_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* close = new QPushButton(mw::tr("Close"), this);
    close->setObjectName(QStringLiteral("labels_close"));
    close->setProperty("variant", QStringLiteral("text"));
    // A dialog's push buttons take Enter when they have the focus. With this off, Enter on Close
    // goes to the default button, which is Print.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    print_ = new QPushButton(this);
    print_->setObjectName(QStringLiteral("labels_print"));
    print_->setDefault(true);
    onThemeChange(print_, [this](const Theme& t) {
        print_->setIcon(LabelIcons::icon(LabelIcons::Printer, 18, t.colors.onPrimary));
    });
    connect(print_, &QPushButton::clicked, this, [this] { printLabels(); });
    buttons->addWidget(close);
    buttons->addWidget(print_);
    outer->addLayout(buttons);

    DialogFit::capToScreen(this);
    redrawPrint();
    // Comes last, because the status changes it brings call redrawPrint(), which needs print_ to
    // exist.
    page_->reload();
}

// Builds the loaded view from state_ alone, so a view made again after a reload comes back with
// the typed search and the chosen labels per row.
QWidget* LabelsScreen::picksView() {
    auto* view = new QWidget(this);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    auto* search = new SearchField(
        mw::tr("Search"), [this](const QString& text) { searchChanged(text); }, 280, view);
    search->setObjectName(QStringLiteral("labelsSearch"));
    search->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    search->setText(state_.search);
    top->addWidget(search, 1);
    perRow_ = new QComboBox(view);
    perRow_->setObjectName(QStringLiteral("labelsPerRow"));
    for (int n : {2, 3, 4})
        perRow_->addItem(QString::number(n) + QLatin1Char(' ') + mw::tr("per row"), n);
    // findData() gives -1 for a value not in the box, which would leave it blank; max() turns that
    // into the first entry. The starting value 3 is at index 1.
    perRow_->setCurrentIndex(std::max(0, perRow_->findData(state_.perRow)));
    // activated comes only from the user's own choice, not from setting the index in code.
    connect(perRow_, &QComboBox::activated, this, [this](int index) {
        const int chosen = perRow_->itemData(index).toInt();
        state_.perRow = chosen >= 2 && chosen <= 4 ? chosen : 3;
    });
    top->addWidget(perRow_);
    column->addLayout(top);

    list_ = new LabelPickList(
        state_, [this](int pick, int delta) { step(pick, delta); }, view);
    list_->setShown(state_.shownIndexes());
    column->addWidget(list_, 1);
    return view;
}

void LabelsScreen::searchChanged(const QString& text) {
    // Stored first, since shownIndexes() filters by it.
    state_.search = text;
    // What is listed narrows at once; the products the text finds follow.
    if (list_)
        list_->setShown(state_.shownIndexes());
    search_->typed(text);
}

void LabelsScreen::takeFound(const Json& reply) {
    try {
        // picksFrom() throws before take() is entered, so an unreadable reply leaves both the
        // picks and the listed products untouched.
        state_.take(LabelsScreenState::picksFrom(reply));
    } catch (...) {
        return;  // the list stays as it was
    }
    // New picks may have been inserted before old ones, which shifts the indexes the list holds,
    // so they are worked out anew. This also scrolls the list back to the top.
    if (list_)
        list_->setShown(state_.shownIndexes());
}

void LabelsScreen::step(int pickIndex, int delta) {
    if (pickIndex < 0 || pickIndex >= static_cast<int>(state_.picks.size()))
        return;
    LabelPick& pick = state_.picks[static_cast<std::size_t>(pickIndex)];
    // Lowering stops at 0. The list is then only refreshed, not set again, so it keeps its scroll
    // position under the user's pointer.
    pick.copies = std::max(0, pick.copies + delta);
    if (list_)
        list_->refresh();
    redrawPrint();
}

void LabelsScreen::redrawPrint() {
    print_->setText(state_.printText());
    // A sheet being made keeps the button busy until it is done.
    if (!print_->property("mwJobBusy").toBool())
        print_->setEnabled(state_.totalCopies() != 0);
}

void LabelsScreen::printLabels() {
    // The items, columns and rows are taken now and moved or copied into the job, so steps made
    // while the sheet is being built do not change it.
    std::vector<LabelItem> items = state_.items();
    if (items.empty())
        return;
    const int columns = state_.perRow;
    const int rows = state_.rowsPerPage();
    failure_->hide();
    print_->setProperty("mwJobBusy", true);
    JobRunner::runFrom<QByteArray>(
        print_,
        [items = std::move(items), columns, rows] {
            return buildLabelSheetPdf(items, columns, loadPdfScriptFonts(), rows);
        },
        [this](const JobRunner::Outcome<QByteArray>& outcome) {
            // Cleared before redrawPrint(), which leaves the enabled state alone while the mark is
            // set. Both come before the result is read, so the button recovers after a failure
            // too.
            print_->setProperty("mwJobBusy", false);
            redrawPrint();
            QByteArray pdf;
            try {
                // get() rethrows here what the job threw, and the message goes to the line above
                // the buttons instead of opening the share dialog.
                pdf = outcome.get();
            } catch (...) {
                failure_->setText(ScreenCall::errorText(std::current_exception()));
                failure_->show();
                return;
            }
            // The sheet is made once; printing, saving and opening all take these bytes.
            sharePdf(this, QStringLiteral("Labels"), [pdf] { return pdf; });
        });
}

}  // namespace mw
