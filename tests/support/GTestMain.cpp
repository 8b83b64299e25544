// The main of every GoogleTest program. It takes the locale of the environment first, as the
// shop program does when Qt starts, so a run under LC_ALL=es_ES.UTF-8 reads and writes numbers
// in a decimal-comma locale (GoogleTest's own main never sets one).
#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
