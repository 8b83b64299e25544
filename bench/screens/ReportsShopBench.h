#pragma once
// What the screen benchmarks over the reports benchmark's shop share: the program's own start
// (offscreen unless QT_QPA_PLATFORM names another window system, C numbers, Fusion, the light
// theme), the shop of two years of trade that bench_reports keeps, and its fixed "now".
#include "app/theme/Theme.h"
#include "core/db/DataPaths.h"
#include "core/db/Db.h"
#include "core/db/OpenDb.h"
#include "core/memory/HeapReuse.h"
#include "core/values/Clock.h"
#include "core/values/Times.h"

#include <QApplication>
#include <QStyleFactory>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace mwbench {

inline constexpr const char* kReportsShopKey = "bench-key-aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa=";
inline constexpr const char* kReportsShopNow = "2026-06-30 18:00:00";  // the reports benchmark's "now"

// Before the application object.
inline void prepareScreenBench() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    mw::keepFreedHeapForReuse();
    mw::silenceCipherLog();
}

// After it: the program's numbers, style and theme.
inline void styleScreenBench(QApplication& app) {
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    mw::applyTheme(app, mw::buildTheme(mw::ThemeBrightness::Light, QStringLiteral("en")));
}

inline std::filesystem::path reportsShopDir() {
    return std::filesystem::temp_directory_path() / "mirrowen-bench-reports-1";
}

// The kept shop on the fixed clock, or null (and why, printed) when bench_reports has not built it.
inline std::unique_ptr<mw::Db> openReportsShop() {
    const std::filesystem::path dir = reportsShopDir();
    if (!std::filesystem::exists(mw::databasePathOf(dir.string()))) {
        std::printf("no shop in %s: run bench_reports once to build it\n", dir.c_str());
        return nullptr;
    }
    const mw::TimePoint fixedNow = *mw::parseDateOrNull(std::string(kReportsShopNow) + "Z");
    mw::setClock([fixedNow] { return fixedNow; });
    auto db = mw::openShopDb(mw::databasePathOf(dir.string()), kReportsShopKey);
    if (db->select("SELECT 1 FROM app_settings WHERE key = 'bench.fixture'").empty()) {
        std::printf("the shop in %s is not complete yet: let bench_reports finish building it\n",
                    dir.c_str());
        return nullptr;
    }
    return db;
}

}  // namespace mwbench
