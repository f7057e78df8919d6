#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QVBoxLayout;

namespace talvo::objectcontrol {

// The body of the welcome and transition pages: the picture panel picPanel on the
// left, and on white the bold heading lblWelcome and the text lblBody, with room for
// more below them.
class SidePanelBody : public QWidget {
    Q_OBJECT
public:
    explicit SidePanelBody(QWidget* parent);

    QLabel& heading() const { return *m_heading; }
    QLabel& body() const { return *m_body; }
    // Below the body text.
    QVBoxLayout& below() const { return *m_below; }

private:
    QLabel* m_heading;
    QLabel* m_body;
    QVBoxLayout* m_below;
};

// The white band at the top of the other pages: the bold title lblTitle, the text
// lblDescription and the picture picGraphic on the right.
class HeaderBand : public QWidget {
    Q_OBJECT
public:
    explicit HeaderBand(QWidget* parent);

    void setTexts(const QString& title, const QString& description);

private:
    QLabel* m_title;
    QLabel* m_description;
};

// A label that shows its text as it is, never as markup, wrapped.
QLabel* plainTextLabel(QWidget* parent, const char* objectName);

// A read-only box for the run's summary lines: each line is shown whole, wrapped at the
// box's width, so that no part of it needs a sideways scroll; the tab that indents a
// decision is kept short to leave the decision the width.
QPlainTextEdit* summaryLinesBox(QWidget* parent, const char* objectName);

// Puts the text into the box when it differs from what the box shows, so that the box
// keeps its place while its page shows the same text.
void showPlainText(QPlainTextEdit& box, const QString& text);

// The white background of the pages' text panels.
void paintWhite(QWidget& widget);

} // namespace talvo::objectcontrol
