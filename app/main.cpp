// corvane: manages a feature phone from the PC over a serial line.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel placeholder("corvane");
    placeholder.show();
    return app.exec();
}
