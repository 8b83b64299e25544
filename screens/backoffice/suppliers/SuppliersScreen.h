#pragma once
// The Suppliers section: the shop's suppliers as accounts. On the left the searchable list with
// what the shop owes each of them and in total; on the right the chosen supplier's account.
// From here suppliers are added and edited, paid and credited, and the payables report opens.
#include "core/values/Json.h"
#include "screens/backoffice/suppliers/SuppliersScreenState.h"

#include <QWidget>

#include <cstdint>
#include <optional>

class QLabel;
class QListView;
class QPushButton;

namespace mw {

class ListPage;
class SupplierAccountPane;
class SupplierListModel;

class SuppliersScreen : public QWidget {
    Q_OBJECT

  public:
    explicit SuppliersScreen(QWidget* parent = nullptr);

    const SuppliersScreenState& state() const { return state_; }
    ListPage* page() const { return page_; }
    SupplierAccountPane* accountPane() const { return pane_; }
    // The list of cards while suppliers are listed, else null.
    QListView* list() const { return list_; }

    // The list and the chosen supplier's account, again.
    void load();
    // The account of one supplier; on success it becomes the chosen one. A failure changes
    // nothing and says nothing.
    void loadAccount(std::int64_t id);
    // The editor for the account (none: a new supplier); reloads when it stored anything.
    void openEditor(const std::optional<Json>& account);
    // "payment" or "credit", for the chosen supplier; nothing while none is chosen.
    void openMoneyDialog(const QString& kind);
    void openPayables();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    bool takeLoad(const Json& reply);
    void placeListPane();
    QWidget* listView();
    QWidget* emptyView();
    void showStatus();

    SuppliersScreenState state_;
    ListPage* page_ = nullptr;
    SupplierAccountPane* pane_ = nullptr;
    QWidget* leftPane_ = nullptr;
    QWidget* divider_ = nullptr;
    QWidget* owedRow_ = nullptr;
    QLabel* owed_ = nullptr;
    QListView* list_ = nullptr;
    SupplierListModel* model_ = nullptr;
};

}  // namespace mw
