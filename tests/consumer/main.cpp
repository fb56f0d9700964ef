// Uses the installed headers and libraries the way an application does.
#include <velconfigcore_export.h>
#include <velconfiggui_export.h>
#include <velconfigqml_export.h>

#include <cstdio>

int main()
{
    std::puts("consumer built against the installed VelConfig package");
    return 0;
}
