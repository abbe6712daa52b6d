#pragma once
// Dialogs answered from a script: each question takes the next queued answer (Cancel when none is
// queued), each file dialog the next queued name (cancelled when none). Everything asked is recorded.

#include <QList>
#include <QString>
#include <QStringList>

#include "workbench/Dialogs.h"

namespace ferrule {

class ScriptedDialogs : public Dialogs {
public:
    struct Asked {
        BoxKind kind;
        QString text;
        BoxButtons buttons;
    };
    QList<BoxAnswer> answers;
    QStringList openNames, saveNames, labNames;
    QStringList findTexts;                // the answers of the Find dialog (cancelled when none)
    QList<int> lineNumbers;               // the answers of the Go to Line dialog (cancelled when none)
    QList<QPair<int, int>> lineProposals; // (current, line count) the Go to Line dialog was started with
    QList<Asked> asked;
    QStringList openProposals, saveProposals, labProposals; // the names the dialogs were started with

    BoxAnswer message(QWidget*, BoxKind kind, const QString& text, BoxButtons buttons) override {
        asked.append({kind, text, buttons});
        if (buttons == BoxButtons::Ok) return BoxAnswer::Ok;
        return answers.isEmpty() ? BoxAnswer::Cancel : answers.takeFirst();
    }
    QString openFileName(QWidget*, const QString& initial) override {
        openProposals.append(initial);
        return openNames.isEmpty() ? QString() : openNames.takeFirst();
    }
    QString saveFileName(QWidget*, const QString& initial) override {
        saveProposals.append(initial);
        return saveNames.isEmpty() ? QString() : saveNames.takeFirst();
    }
    QString openLabFileName(QWidget*, const QString& initial) override {
        labProposals.append(initial);
        return labNames.isEmpty() ? QString() : labNames.takeFirst();
    }
    bool printDialog(QWidget*, QPrinter&) override { return false; }
    bool printSetupDialog(QWidget*, QPrinter&) override { return false; }
    QString findText(QWidget*, const QString&) override {
        return findTexts.isEmpty() ? QString() : findTexts.takeFirst();
    }
    int lineNumber(QWidget*, int current, int lineCount) override {
        lineProposals.append({current, lineCount});
        return lineNumbers.isEmpty() ? 0 : lineNumbers.takeFirst();
    }

    [[nodiscard]] QStringList texts() const {
        QStringList t;
        for (const Asked& a : asked) t.append(a.text);
        return t;
    }
};

} // namespace ferrule
