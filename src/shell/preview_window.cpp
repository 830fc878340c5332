/*
 * Shows a PDF in a modal dialog and lets the user page, zoom and print from it. ShowPreview builds
 * the window on the stack, and the constructor loads the document, wires the buttons and opens the
 * first page. The view's page navigator holds the current page, so buttons and scrolling both end
 * in the same page label. Printing goes through the callback handed in, not through the PDF.
 */
#include "preview_window.h"

#include "platform/dialogs.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace vendaro {

PreviewWindow::PreviewWindow(const QString& pdfPath, const QString& title,
                             std::function<office::Status()> print, QWidget* parent)
    : QDialog(parent), printSheet_(std::move(print))
{
    setWindowTitle(title.isEmpty() ? QStringLiteral("Предпросмотр")
                                   : QStringLiteral("Предпросмотр - ") + title);
    setModal(true);

    doc_ = new QPdfDocument(this);
    // Loaded before anything below asks for the page count, which stays 0 if the file can't be
    // read.
    doc_->load(pdfPath);
    view_ = new QPdfView(this);
    view_->setDocument(doc_);
    view_->setPageMode(QPdfView::PageMode::MultiPage);
    view_->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    view_->setPageSpacing(12);
    view_->setBackgroundRole(QPalette::Dark);

    auto* prev = new QPushButton(QStringLiteral("<"), this);
    auto* next = new QPushButton(QStringLiteral(">"), this);
    auto* zoomOut = new QPushButton(QStringLiteral("−"), this);
    auto* zoomIn = new QPushButton(QStringLiteral("+"), this);
    auto* fit = new QPushButton(QStringLiteral("По ширине"), this);
    print_ = new QPushButton(QStringLiteral("Печать"), this);
    auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
    pageLabel_ = new QLabel(this);
    // An empty callback leaves the button disabled, so the click handler never calls an empty
    // std::function, which would throw.
    print_->setEnabled(static_cast<bool>(printSheet_));

    auto* bar = new QHBoxLayout;
    bar->addWidget(print_);
    bar->addSpacing(16);
    bar->addWidget(prev);
    bar->addWidget(pageLabel_);
    bar->addWidget(next);
    bar->addSpacing(16);
    bar->addWidget(zoomOut);
    bar->addWidget(zoomIn);
    bar->addWidget(fit);
    bar->addStretch(1);
    bar->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(view_, 1);

    connect(prev, &QPushButton::clicked, this, [this] { goToPage(currentPage() - 1); });
    connect(next, &QPushButton::clicked, this, [this] { goToPage(currentPage() + 1); });
    connect(zoomIn, &QPushButton::clicked, this, [this] { zoomBy(1.25); });
    connect(zoomOut, &QPushButton::clicked, this, [this] { zoomBy(0.8); });
    connect(fit, &QPushButton::clicked, this, &PreviewWindow::fitWidth);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(print_, &QPushButton::clicked, this, [this] {
        // Disabled while the callback runs, so a second click handled in the meantime can't start
        // another print. The window stays open afterwards.
        print_->setEnabled(false);
        printSheet_();
        print_->setEnabled(true);
    });
    connect(view_->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this,
            &PreviewWindow::updatePageLabel);
    // Needed besides goToPage(0), which returns early for a document without pages and would leave
    // the label blank.
    updatePageLabel();
    goToPage(0);

    const QRect screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry()
                                                       : QRect(0, 0, 1024, 768);
    // Limited to the free screen area: with the 1024 x 768 fallback the window becomes 900 x 768.
    resize(std::min(900, screen.width()), std::min(1000, screen.height()));
}

int PreviewWindow::pageCount() const { return doc_->pageCount(); }
int PreviewWindow::currentPage() const { return view_->pageNavigator()->currentPage(); }

// Pages count from 0. A page out of range is ignored, so the previous and next buttons need no
// checks at either end.
void PreviewWindow::goToPage(int page)
{
    if (page < 0 || page >= pageCount())
        return;
    view_->pageNavigator()->jump(page, QPointF(), view_->zoomFactor());
    updatePageLabel();
}

qreal PreviewWindow::zoom() const { return view_->zoomFactor(); }

void PreviewWindow::zoomBy(qreal factor)
{
    // The view applies the zoom factor only in Custom mode; in FitToWidth it would have no visible
    // effect.
    view_->setZoomMode(QPdfView::ZoomMode::Custom);
    // The steps 1.25 and 0.8 cancel out, except at the limits: 7.0 * 1.25 = 8.75 is cut to 8.0,
    // and one step back gives 6.4.
    view_->setZoomFactor(std::clamp(view_->zoomFactor() * factor, 0.1, 8.0));
}

void PreviewWindow::fitWidth() { view_->setZoomMode(QPdfView::ZoomMode::FitToWidth); }

void PreviewWindow::updatePageLabel()
{
    // Shown from 1, so page index 0 of 3 reads as 1 of 3; an empty document reads as 0 of 0.
    pageLabel_->setText(QStringLiteral("Стр. %1 из %2")
                            .arg(pageCount() ? currentPage() + 1 : 0)
                            .arg(pageCount()));
}

void ShowPreview(const QString& pdfPath, const QString& title,
                 std::function<office::Status()> print)
{
    // Unattended runs return before a window exists, as exec would wait for someone to close it.
    if (DialogsUnattended())
        return;
    PreviewWindow w(pdfPath, title, std::move(print), QApplication::activeWindow());
    // Declared after the window, so it ends before the window is destroyed.
    ModalScope modal;
    w.exec();
}

void InstallPreviewWindow() { office::SetPreviewHandler(&ShowPreview); }

} // namespace vendaro
