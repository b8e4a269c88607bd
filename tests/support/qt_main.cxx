// A main() for test programs that need a QApplication (widgets, fonts,
// printing). Link it with bv_add_test(... SOURCES ... ${BV_TEST_QT_MAIN}).
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
