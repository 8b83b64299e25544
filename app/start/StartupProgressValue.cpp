#include "app/start/StartupProgressValue.h"

#include <utility>

namespace mw {

StartupProgressValue::StartupProgressValue(StartupProgress initial, QObject* parent)
    : QObject(parent), value_(std::move(initial)) {}

void StartupProgressValue::set(StartupProgress progress) {
    value_ = std::move(progress);
    emit changed(value_);
}

}  // namespace mw
