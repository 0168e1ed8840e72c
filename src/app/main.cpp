#include "Application.h"
#include "frm_Main.h"

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TfrmMain* window = TfrmRoot::Create<TfrmMain>();
    window->show();
    const int result = app.exec();
    delete window;
    return result;
}
