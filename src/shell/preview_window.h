#pragma once
// The program's own print preview: the office's PDF of one sheet in a modal window with
// pages, zoom and a button that prints the same sheet again.
#include "platform/office/excel.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPdfDocument;
class QPdfView;
class QPushButton;

namespace vendaro {

class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    PreviewWindow(const QString& pdfPath, const QString& title,
                  std::function<office::Status()> print, QWidget* parent = nullptr);

    int pageCount() const;
    int currentPage() const; // from 0
    void goToPage(int page);
    qreal zoom() const;
    void zoomBy(qreal factor);
    void fitWidth();

    QPushButton* printButton() const { return print_; }
    QPdfView* view() const { return view_; }
    QPdfDocument* document() const { return doc_; }

private:
    void updatePageLabel();

    QPdfDocument* doc_ = nullptr;
    QPdfView* view_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QPushButton* print_ = nullptr;
    std::function<office::Status()> printSheet_;
};

// Shows the window and returns when it is closed.
void ShowPreview(const QString& pdfPath, const QString& title,
                 std::function<office::Status()> print);
// Makes the spreadsheet layer's PrintPreview use this window.
void InstallPreviewWindow();

} // namespace vendaro
