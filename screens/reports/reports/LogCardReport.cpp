/*
 * Hands its own rows_ to the loading page as the place for the cards read, and lets that page fill
 * the widget.
 */
#include "screens/reports/reports/LogCardReport.h"

#include <QVBoxLayout>

namespace mw {

LogCardReport::LogCardReport(const QString& objectName, LogCardList::Source source, QWidget* parent)
    : QWidget(parent) {
    setObjectName(objectName);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    page_ = LogCardList::loadingPage(this, std::move(source), rows_);
    column->addWidget(page_);
}

}  // namespace mw
