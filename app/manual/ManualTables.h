#pragma once
// The built-in manual: fourteen topics in English, Urdu, Hindi, Bengali and Spanish, all with
// the same keys, section kinds and pictures.
#include "app/manual/ManualTopic.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace mw {

class ManualTables {
  public:
    // The table of the language: "ur", "hi", "bn" or "es", else English.
    static const std::vector<ManualTopic>& forLanguage(const QString& code);
    static const QStringList& languages();
};

}  // namespace mw
