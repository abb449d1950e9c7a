#pragma once

#include "Platform/Storage/StorageFolder.h"
#include "support/TempHome.h"

#include <memory>

namespace TestSupport {

// The fixture of the local storage tests, as a second base of the test class: one temporary home
// for the whole test case (makeHome() in initTestCase) and a fresh empty folder in it for every test
// function (makeCaseFolder() in init), so no test sees another's files or the machine's own.
class FolderCase {
protected:
    void makeHome() { home = std::make_unique<Testing::TempHome>(); }
    void makeCaseFolder() {
        root = home->makeFolder(QStringLiteral("case%1").arg(++serial));
        folder = Platform::Storage::StorageFolder::GetFolderFromPath(root);
    }

    std::unique_ptr<Testing::TempHome> home;
    QString root; // the folder of the running test function
    std::shared_ptr<Platform::Storage::StorageFolder> folder; // over root
    int serial = 0;
};

} // namespace TestSupport
