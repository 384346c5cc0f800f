#pragma once
// A preferences folder of its own for every test function of the tests of
// the folder's files: made in init, given back in cleanup, so that no test
// sees the files or the shop state another one left behind; and reading and
// writing a file of it whole, as the tests set one up or look into it.
#include "shop/prefs.h"
#include "shop/state.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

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

namespace prefsfiles {

// The file's bytes; empty when there is none.
inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace prefsfiles
