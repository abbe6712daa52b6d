#pragma once
// The seam for modal questions and file dialogs. The real program shows Qt's standard dialogs
// (QtDialogs); GUI tests install an implementation that answers them.

#include <QString>

class QWidget;
class QPrinter;

namespace ferrule {

enum class BoxKind { Warning, Error, Information, Confirmation }; // titles "Warning", "Error", "Information", "Confirm"
enum class BoxButtons { Ok, YesNoCancel, YesCancel };
enum class BoxAnswer { Ok, Yes, No, Cancel }; // closing a question box counts as Cancel

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual BoxAnswer message(QWidget* parent, BoxKind kind, const QString& text, BoxButtons buttons) = 0;
    // Empty result = cancelled. initial is the proposed name ("Untitled" or the current file name),
    // or a folder ending in '/' to start in.
    virtual QString openFileName(QWidget* parent, const QString& initial) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& initial) = 0;
    // A lab file to check programs against; initial is the last one opened, or empty.
    virtual QString openLabFileName(QWidget* parent, const QString& initial) = 0;
    // The platform's print dialog and printer-setup dialog; false = cancelled.
    virtual bool printDialog(QWidget* parent, QPrinter& printer) = 0;
    virtual bool printSetupDialog(QWidget* parent, QPrinter& printer) = 0;
    // "&Find...": the text to look for, initial proposed; empty = cancelled.
    virtual QString findText(QWidget* /*parent*/, const QString& /*initial*/) { return {}; }
    // "&Go to Line...": a line number from 1 to lineCount, current proposed; 0 = cancelled.
    virtual int lineNumber(QWidget* /*parent*/, int /*current*/, int /*lineCount*/) { return 0; }
};

// Qt's standard dialogs.
class QtDialogs : public Dialogs {
public:
    BoxAnswer message(QWidget* parent, BoxKind kind, const QString& text, BoxButtons buttons) override;
    QString openFileName(QWidget* parent, const QString& initial) override;
    QString saveFileName(QWidget* parent, const QString& initial) override;
    QString openLabFileName(QWidget* parent, const QString& initial) override;
    bool printDialog(QWidget* parent, QPrinter& printer) override;
    bool printSetupDialog(QWidget* parent, QPrinter& printer) override;
    QString findText(QWidget* parent, const QString& initial) override;
    int lineNumber(QWidget* parent, int current, int lineCount) override;
};

} // namespace ferrule
