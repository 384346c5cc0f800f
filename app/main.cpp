#include "app/app.h"

int main(int argc, char **argv)
{
    App app(argc, argv);
    if (const std::optional<int> status = app.joinRunningGame())
        return App::leave(*status);
    app.lateStartUp();
    return App::leave(app.exec());
}
