// A bare Qt Widgets window of the game's shape, whose memory is what Qt alone costs.
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.setFixedSize(292, 212);
    auto* menus = new QMenuBar(&window);
    menus->setGeometry(0, 0, 292, 20);
    for (const char* title : {"File", "Settings", "Help"}) {
        menus->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("Item"));
    }
    auto* label = new QLabel(QStringLiteral("0"), &window);
    label->setGeometry(222, 35, 40, 20);
    window.show();
    return app.exec();
}
