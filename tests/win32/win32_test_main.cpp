// Runs the tests of the Windows windows with the common controls the program itself uses, or
// stands for a copy of the program that one of them started.
#include "SavingCopy.h"
#include "SystemLibraryCopy.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

int main(int argc, char** argv) {
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES |
                                            ICC_TAB_CLASSES | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
    if (argc == 5 && std::string(argv[1]) == win32test::kSavingCopyFlag)
        return win32test::runSavingCopy(argv[2], argv[3], argv[4]);
    if (argc == 2 && std::string(argv[1]) == win32test::kSystemLibraryCopyFlag)
        return win32test::runSystemLibraryCopy();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
