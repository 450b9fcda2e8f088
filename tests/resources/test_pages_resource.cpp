#include <QFile>
#include <QTest>

// The pages are compiled into the static resources library; nothing in the
// program refers to their objects by name, so this fails if the linker drops them.
class TestPagesResource : public QObject {
    Q_OBJECT
private slots:
    void namedColoursPageIsInTheProgram();
};

void TestPagesResource::namedColoursPageIsInTheProgram() {
    QFile page(QStringLiteral(":/pages/A.HTM"));
    QVERIFY(page.open(QIODevice::ReadOnly));
    QVERIFY(page.readAll().startsWith("<html>"));
}

QTEST_GUILESS_MAIN(TestPagesResource)
#include "test_pages_resource.moc"
