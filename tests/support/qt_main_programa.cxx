// A main() for test programs that run under the program's own application
// object, whose net catches what an event handler lets out. Link it with
// bv_add_test(... SOURCES ... ${BV_TEST_QT_MAIN_PROGRAMA} LIBS bv_shell).
#include "shell/AplicacaoBravento.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    AplicacaoBravento app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
