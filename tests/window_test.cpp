#include <QtTest>
class WindowTest : public QObject { Q_OBJECT private slots: void decimalSymbolFromLocale() {} };
QTEST_MAIN(WindowTest)
#include "window_test.moc"
