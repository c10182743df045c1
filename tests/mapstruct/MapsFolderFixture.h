// Base of the resize, crop and image-trim tests: the program state cleared, the program folders
// made, and dir_ the maps folder the changed maps and their pictures are written to.
#pragma once

#include "MainFormFixture.h"
#include "QelTest.h"

#include "core/Program_folders.h"

#include <QDir>
#include <QString>

class MapsFolderFixture : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        ASSERT_EQ(InitProgramFolders(), 1);
        dir_ = QelTest::ProgramDir() + "maps/";
        QDir().mkpath(dir_);
    }

    QString dir_;
};
