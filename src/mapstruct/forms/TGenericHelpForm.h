// The help viewer: pages through the program's help pages in "Help Files/". A page named
// "x.rtf" is read as "x.html". The text box loads pictures only from the help folder and follows
// no link out of it. Closing the window only hides it; its owner shows it again.
#pragma once

#include <QDialog>
#include <QStringList>
#include <QTextBrowser>

class QPushButton;
class QWidget;

// The read-only page view: resources and links are confined to the help folder.
class THelpTextBox : public QTextBrowser {
    Q_OBJECT
public:
    explicit THelpTextBox(QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;
    // The local file a name inside the help folder stands for; "" when it lies outside.
    static QString HelpFolderFile(const QString& name);
};

class TGenericHelpForm : public QDialog {
    Q_OBJECT

public:
    // pages: help file names relative to the help folder, separated by ",".
    TGenericHelpForm(QWidget* owner, const QString& pages);

    QWidget* Panel1 = nullptr;
    THelpTextBox* textbox = nullptr;
    QPushButton* PreviousPage = nullptr;   // "<< Previous Page"
    QPushButton* NextPage = nullptr;       // "Next Page >>"

    QStringList PageList;
    int CurrentPage = 0;
    int CloseOnPaint = 0;                  // the current page is missing

    void ShowHelpPage();
    void NextPageClick();
    void PreviousPageClick();
    void FormCloseQuery(bool& canClose);
    void FormPaint();
    // Shows the window again, retrying a page that was missing, and brings it to the front.
    void ShowAgain();

    // The file read for a page name ("x.rtf" -> help folder + "x.html").
    static QString PagePath(const QString& page);

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayOut();
};

// Creates the help viewer showing the pages (names separated by ","), shows it (not modal) and
// answers it; the caller keeps it and calls ShowAgain on later requests.
TGenericHelpForm* ShowHelpFile(QWidget* owner, const QString& pages);
