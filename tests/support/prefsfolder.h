#pragma once
// A preferences folder of its own for every test function of the tests of
// the folder's files: made in init, given back in cleanup, so that no test
// sees the files or the shop state another one left behind.
#include "shop/prefs.h"
#include "shop/state.h"

#include <QTemporaryDir>

#include <memory>

class PrefsFolderPerTest
{
public:
    void make()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        prefModule::setPrefsFolder(dir_->path());
        prefModule::resetToProgramStart();
    }
    void giveBack()
    {
        prefModule::setPrefsFolder({});
        dir_.reset();
    }
    QTemporaryDir *operator->() const { return dir_.get(); }

private:
    std::unique_ptr<QTemporaryDir> dir_;
};
