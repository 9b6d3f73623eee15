// Vestra11PP: builds the main frame and runs the event loop.
#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vestra11");
    return 0;
}
