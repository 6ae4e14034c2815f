// The floor for start-up time and memory: a Qt Widgets program with one
// window holding one label.
#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Sunwarden"));
    label.resize(625, 416);
    label.show();
    return app.exec();
}
