// Prints the text on the clipboard, read as any other program on the desktop would read it.
#include <QClipboard>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    std::fputs(QGuiApplication::clipboard()->text(QClipboard::Clipboard).toUtf8().constData(), stdout);
    return 0;
}
