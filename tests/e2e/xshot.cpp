// Takes a screenshot of an X display: xshot OUT.png [WINDOW-ID]
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "xcb");
  QGuiApplication app(argc, argv);
  if (argc < 2) return 2;
  const WId window = argc > 2 ? static_cast<WId>(QByteArray(argv[2]).toULongLong()) : 0;
  const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(window);
  return shot.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
