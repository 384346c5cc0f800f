// The Progress window as a module the game loads the first time a parent
// opens it. Qt's charts and the OpenGL libraries they bring would otherwise
// be mapped at every start of the game, which most starts never use: about
// a megabyte more in memory before the first frame.
#include "progress/progresswindow.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT QWidget *zingaroo_progress_window(const progress::ProgressSource *source)
{
    return new progress::ProgressWindow(*source);
}
