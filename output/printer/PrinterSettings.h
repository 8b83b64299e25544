#pragma once
// One receipt printer's settings, kept in the shop's app settings under a key prefix:
// "printer" for the till's receipt printer, "kitchen" for the kitchen's.
#include "core/values/Json.h"
#include "output/printer/PrintTarget.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>

namespace mw {

// The reply of GET /app-settings, asked for when the settings are wanted.
using SettingsReply = std::function<Json()>;

struct PrinterSettings {
    QString type = QStringLiteral("none");  // "none", "windows" (a system printer) or "network"
    QString name;                           // the system printer's name
    QString host;
    int port = 9100;
    int paper = 80;                         // millimetres: 58 or 80
    QString mode = QStringLiteral("auto");  // "auto", "text" or "graphic"
    bool cut = true;
    bool drawer = false;
    bool autoprint = false;

    // The record that stands wherever settings cannot be read.
    static const PrinterSettings& defaults();

    // The nine keys under the prefix, in their fixed order, each with its text value.
    Json toSettingsMap(const std::string& prefix = "printer") const;
    // A system printer by name, a network printer by host and port, or nothing.
    std::shared_ptr<PrintTarget> target() const;

    bool operator==(const PrinterSettings&) const = default;
};

// Reads the settings under the prefix from a map of setting key to text (GET /app-settings).
// Throws std::invalid_argument when a text field holds something that is not text.
PrinterSettings printerSettingsFrom(const Json& settings, const std::string& prefix = "printer");
bool isPrinterConfigured(const PrinterSettings& settings);
PrinterSettings withoutDrawer(const PrinterSettings& settings);

// The settings as stored for the shop; the default record on any failure, never a throw.
PrinterSettings loadPrinterSettings(const SettingsReply& settingsReply,
                                    const std::string& prefix = "printer");
// The kitchen printer, or the receipt printer when no kitchen printer is set up.
PrinterSettings loadKitchenPrinterSettings(const SettingsReply& settingsReply);

}  // namespace mw
