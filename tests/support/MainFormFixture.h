// Base of the tests that drive the main window: the whole program state is cleared before and
// after, the edition and the program folder are put back, and the window is freed.
#pragma once

#include "QelTest.h"

#include "core/Program_folders.h"
#include "state/Edition.h"
#include "view/mapmain.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstdint>
#include <memory>

class MainFormFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = Edition;
        root_ = ProgramFolder;
        QelTest::ResetProgramState();
    }
    void TearDown() override
    {
        form_.reset();
        QelTest::ResetProgramState();
        Edition = saved_;
        ProgramFolder = root_;
    }
    static void ResetAll() { QelTest::ResetProgramState(); }

    // The main window of the edition with its menu commands, 900 x 650, shown.
    TMainForm* ShowMainForm(int edition = 1);

    // The program's own pictures in a program folder, as the build installs them.
    static void InstallSystemFiles(const QString& folder);
    // A tile-map install: "<root>Zul Shared/Tilewright/" with the files its check looks for.
    QString TilewrightFolder() const;

    std::unique_ptr<TMainForm> form_;
    std::int8_t saved_ = 1;
    QString root_;
};
