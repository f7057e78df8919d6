/*
 * Builds a top-level window filled edge to edge by a QTextBrowser that shows the help file,
 * optionally at the anchor "topic<N>", and takes the loaded page's title; WA_DeleteOnClose deletes
 * it when it closes.
 */
#include "common/help/HelpWindow.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace talvo {

HelpWindow::HelpWindow(const QString& helpFile, std::optional<int> topic, QWidget* owner)
    : QWidget(owner, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    auto* browser = new QTextBrowser(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);
    resize(760, 640);

    connect(browser, &QTextBrowser::sourceChanged, this, [this, browser] { setWindowTitle(browser->documentTitle()); });
    QUrl page = QUrl::fromLocalFile(helpFile);
    // Topic 12 gives the fragment "topic12", so the page opens at that anchor.
    if (topic)
        page.setFragment(QStringLiteral("topic%1").arg(*topic));
    browser->setSource(page);
}

} // namespace talvo
