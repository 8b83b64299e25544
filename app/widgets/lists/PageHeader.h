#pragma once
// The head of a screen: its title above a grey subtitle, and its actions at the right,
// wrapping onto further lines when they do not fit.
#include <QList>
#include <QWidget>

namespace mw {

class PageHeader : public QWidget {
    Q_OBJECT

  public:
    PageHeader(const QString& title, const QString& subtitle, const QList<QWidget*>& actions = {},
               QWidget* parent = nullptr);
};

}  // namespace mw
