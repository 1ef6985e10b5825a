// The manual names every command of the window: each caption of the menu bar, its submenus, the
// tool bar's drop-downs and the page's pop-up menu, as the program builds them, appears in one
// of the help pages.

#include "program_window.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

// A caption as the manual writes it: without its accelerator mark, its shortcut text and the
// dots of a command that opens a dialog.
QString PlainCaption(QString caption) {
    caption = caption.section(QLatin1Char('\t'), 0, 0);
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QChar(1), QLatin1Char('&'));
    caption.remove(QRegularExpression(QStringLiteral("(\\.\\.\\.|\u2026)$")));
    return caption.simplified();
}

// The text of every page of the manual, tags and entities resolved, blanks folded.
QString ManualText() {
    QString all;
    const QDir folder(QStringLiteral(VANTRIX_HELP));
    for (const QString& name : folder.entryList({QStringLiteral("*.htm")}, QDir::Files)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(name));
        all += QTextDocumentFragment::fromHtml(QString::fromUtf8(file.readAll())).toPlainText();
        all += QLatin1Char('\n');
    }
    all.replace(QChar(0x2019), QLatin1Char('\''));
    return all.simplified();
}

void CollectCaptions(const QMenu* menu, const QString& path, QStringList& out) {
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        const QString caption = PlainCaption(action->text());
        if (caption.isEmpty()) continue;
        const QString where = path + QStringLiteral(" > ") + caption;
        out << where;
        if (action->menu()) CollectCaptions(action->menu(), where, out);
    }
}

} // namespace

class ManualCoverageTest : public QObject {
    Q_OBJECT
private slots:
    void everyMenuCaptionIsInTheManual() {
        TProgramWindow window;
        QStringList captions;
        for (QAction* top : window.menuBar()->actions()) {
            if (!top->menu()) continue;
            const QString name = PlainCaption(top->text());
            captions << name;
            CollectCaptions(top->menu(), name, captions);
        }
        // The tool bar's drop-downs, the page's pop-up and every other menu the window owns.
        for (const QMenu* menu : window.findChildren<QMenu*>())
            if (!menu->menuAction()->associatedObjects().contains(window.menuBar()))
                CollectCaptions(menu, menu->objectName(), captions);
        QVERIFY2(captions.size() > 40, qPrintable(captions.join(QLatin1Char('\n'))));

        const QString manual = ManualText();
        QStringList missing;
        for (const QString& where : std::as_const(captions)) {
            const QString caption = where.section(QStringLiteral(" > "), -1);
            if (!manual.contains(caption, Qt::CaseInsensitive)) missing << where;
        }
        QVERIFY2(missing.isEmpty(),
                 qPrintable(QStringLiteral("captions the manual does not name:\n  ") +
                            missing.join(QStringLiteral("\n  "))));
    }
};

QTEST_MAIN(ManualCoverageTest)
#include "manual_coverage_test.moc"
