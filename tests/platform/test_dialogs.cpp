/*
 * Tests the message, input, file and colour dialogs in two ways. With a ScopedDialogResponder in
 * place, calls are recorded and answered from a queue, a callback or built-in defaults; without
 * one, real Qt dialogs open. Real dialogs block their caller, so test::OnNextModal has to be set
 * up before the call, and its callback must close the box. What the callback sees is often copied
 * into locals and checked after the dialog returns.
 */
#include "platform/dialogs.h"
#include "platform/textnum.h"
#include "testenv.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

using namespace vendaro;

namespace {

// Sorts by position because buttons() promises no visual order. The box must already be laid out,
// so this is called from inside a modal callback.
QStringList buttonTexts(QMessageBox* box)
{
    QStringList out;
    QList<QAbstractButton*> buttons = box->buttons();
    // In the order they stand on the box.
    std::sort(buttons.begin(), buttons.end(),
              [](QAbstractButton* a, QAbstractButton* b) { return a->x() < b->x(); });
    for (QAbstractButton* b : buttons)
        out << b->text();
    return out;
}

// The text must match exactly, so a mnemonic ampersand would make it miss; null means no button
// has that text.
QAbstractButton* buttonNamed(QMessageBox* box, const QString& text)
{
    for (QAbstractButton* b : box->buttons())
        if (b->text() == text)
            return b;
    return nullptr;
}

} // namespace

TEST(Dialogs, ButtonSetsDefaultsAndEscape)
{
    struct Case {
        int flags;
        std::vector<MsgBoxResult> buttons;
        MsgBoxResult enter, escape;
    };
    // Escape gives Cancel where there is one, otherwise No, Abort or the lone OK, whatever the
    // default button is. Icon flags share the same integer and must not disturb the choice of
    // buttons.
    const Case cases[] = {
        {vbOKOnly, {vbOK}, vbOK, vbOK},
        {vbOKCancel | vbDefaultButton2, {vbOK, vbCancel}, vbCancel, vbCancel},
        {vbAbortRetryIgnore | vbDefaultButton3, {vbAbort, vbRetry, vbIgnore}, vbIgnore, vbAbort},
        {vbYesNoCancel | vbDefaultButton2, {vbYes, vbNo, vbCancel}, vbNo, vbCancel},
        {vbYesNo | vbInformation, {vbYes, vbNo}, vbYes, vbNo},
        {vbYesNo | vbDefaultButton3, {vbYes, vbNo}, vbYes, vbNo}, // no third button: the first
        {vbRetryCancel | vbCritical, {vbRetry, vbCancel}, vbRetry, vbCancel},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MsgBoxButtons(c.flags), c.buttons) << c.flags;
        EXPECT_EQ(MsgBoxDefault(c.flags), c.enter) << c.flags;
        EXPECT_EQ(MsgBoxEscape(c.flags), c.escape) << c.flags;
    }
}

TEST(Dialogs, ResponderRecordsEveryCallAndAnswersInTurn)
{
    ScopedDialogResponder r;
    // Each answer is used by one call, whatever its kind, so the pushes must stay in the same
    // order as the calls below.
    r.push(DialogAnswer::press(vbNo));
    r.push(DialogAnswer::type(u"12a"_qs));
    r.push(DialogAnswer::cancel());
    r.push(DialogAnswer::file(u"/tmp/logo.gif"_qs));
    r.push(DialogAnswer::pick(RGB(1, 2, 3)));
    r.push(DialogAnswer::cancel());

    EXPECT_EQ(MsgBox(u"Удалить текущую запись клиента!"_qs, vbYesNo, u"Внимание"_qs), vbNo);
    // Starts as true so that the check for false proves InputBox wrote to it.
    bool cancelled = true;
    EXPECT_EQ(InputBox(u"Введите номер заказа"_qs, u"Редактирование"_qs, QString(), &cancelled),
              u"12a"_qs);
    EXPECT_FALSE(cancelled);
    // A cancelled input box gives an empty string, not the offered "18"; the flag is what tells a
    // cancel from an empty entry.
    EXPECT_EQ(InputBox(u"Введите соответствующее значение"_qs, u"Ввод"_qs, u"18"_qs, &cancelled),
              QString());
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(OpenFileDialog(u"Открыть файл с логотипом"_qs, u"Gif Image |*.gif"_qs),
              u"/tmp/logo.gif"_qs);
    EXPECT_EQ(ChooseColour(RGB(255, 255, 255)), RGB(1, 2, 3));
    EXPECT_EQ(ChooseColour(RGB(9, 9, 9)), std::nullopt);

    const auto& calls = r.calls();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].kind, DialogKind::MessageBox);
    EXPECT_EQ(calls[0].text, u"Удалить текущую запись клиента!"_qs);
    EXPECT_EQ(calls[0].title, u"Внимание"_qs);
    // The flags are recorded split up: the button set, the icon and the resolved default. With no
    // default flag given, that is the first button, vbYes.
    EXPECT_EQ(calls[0].buttons, vbYesNo);
    EXPECT_EQ(calls[0].icon, 0);
    EXPECT_EQ(calls[0].defaultButton, vbYes);
    EXPECT_EQ(calls[1].kind, DialogKind::InputBox);
    EXPECT_EQ(calls[1].title, u"Редактирование"_qs);
    EXPECT_EQ(calls[2].defaultText, u"18"_qs);
    EXPECT_EQ(calls[3].kind, DialogKind::OpenFile);
    EXPECT_EQ(calls[3].filter, u"Gif Image |*.gif"_qs);
    EXPECT_EQ(calls[4].kind, DialogKind::Colour);
    // The record holds the colour the caller passed in, not the one picked.
    EXPECT_EQ(calls[4].colour, RGB(255, 255, 255));
    EXPECT_EQ(calls[5].colour, RGB(9, 9, 9));
}

TEST(Dialogs, ResponderWithoutAnswersPressesEnterOrCancels)
{
    ScopedDialogResponder r;
    // With nothing queued, the answer is the one Enter would give: the second of Yes, No and
    // Cancel is No.
    EXPECT_EQ(MsgBox(u"?"_qs, vbYesNoCancel | vbDefaultButton2 | vbQuestion), vbNo);
    EXPECT_EQ(r.calls().back().icon, vbQuestion);
    bool cancelled = true;
    // An unanswered input box accepts its default text and doesn't count as cancelled.
    EXPECT_EQ(InputBox(u"?"_qs, QString(), u"5"_qs, &cancelled), u"5"_qs);
    EXPECT_FALSE(cancelled);
    // File and colour choices have nothing to accept by default, so without an answer they come
    // back as cancelled.
    EXPECT_EQ(OpenFileDialog(u"t"_qs, u"*.xls"_qs), QString());
    EXPECT_EQ(ChooseColour(7), std::nullopt);

    // A cancel on a message box is its Esc; a callback answers when the queue is empty.
    r.push(DialogAnswer::cancel());
    EXPECT_EQ(MsgBox(u"?"_qs, vbYesNo), vbNo);
    // The queued cancel has just been used up, so the next calls reach this callback. It sees the
    // recorded call and can choose its answer by the text.
    r.setCallback([](const DialogCall& c) {
        return DialogAnswer::press(c.text == u"a"_qs ? vbRetry : vbIgnore);
    });
    EXPECT_EQ(MsgBox(u"a"_qs, vbAbortRetryIgnore), vbRetry);
    EXPECT_EQ(MsgBox(u"b"_qs, vbAbortRetryIgnore), vbIgnore);
}

TEST(Dialogs, ScopedRespondersNest)
{
    ScopedDialogResponder outer;
    {
        // The inner responder takes over until its scope ends, then the outer one must be back in
        // force. The outer list holding only its own call shows that nothing leaked through.
        ScopedDialogResponder inner;
        MsgBox(u"inner"_qs);
        EXPECT_EQ(inner.calls().size(), 1u);
    }
    MsgBox(u"outer"_qs);
    ASSERT_EQ(outer.calls().size(), 1u);
    EXPECT_EQ(outer.calls()[0].text, u"outer"_qs);
}

// A box whose text also goes to standard error writes it there once, with its title and its
// lines, whether the operator is asked or nobody is at the screen (an unattended box writes its
// text there by itself).
TEST(Dialogs, ABoxForStandardErrorTooWritesItOnceInEitherMode)
{
    // Mixes \r\n with a lone \r: both must come out as a single \n, and one newline is added at
    // the end.
    const QString text = u"Первая строка\r\nвторая\rтретья"_qs;
    const std::string written = "Внимание: Первая строка\nвторая\nтретья\n";
    for (const bool unattended : {false, true}) {
        SCOPED_TRACE(unattended ? "unattended" : "asked");
        // Installed in both modes, so zero calls in the unattended round shows that an unattended
        // box doesn't consult the responder.
        ScopedDialogResponder r;
        SetDialogsUnattended(unattended);
        testing::internal::CaptureStderr();
        const MsgBoxResult answer = MsgBoxAndStandardError(text, vbYesNo, u"Внимание"_qs);
        const std::string err = testing::internal::GetCapturedStderr();
        // The mode outlasts the call, so it is switched back before the checks; otherwise later
        // dialogs would go unattended too.
        SetDialogsUnattended(false);
        EXPECT_EQ(err, written);
        // Unattended, the box answers as Esc would, which is No for a yes/no box. Asked, the empty
        // responder presses Enter, which is Yes.
        EXPECT_EQ(answer, unattended ? vbNo : vbYes);
        EXPECT_EQ(r.calls().size(), unattended ? 0u : 1u);
    }
    // A message of no box: its text alone.
    testing::internal::CaptureStderr();
    ToStandardError(u"Не записаны:\n  Setting: НДС"_qs);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Не записаны:\n  Setting: НДС\n");
}

TEST(Dialogs, OldFiltersBecomeQtFilters)
{
    // The old form is name|pattern pairs in one string. The blank after a name is trimmed,
    // semicolons become spaces, a missing name leaves the bare pattern, and a name without a
    // pattern is dropped.
    const std::pair<QString, QStringList> cases[] = {
        {u"Gif Image |*.gif"_qs, {u"Gif Image (*.gif)"_qs}},
        {u"Файл в формате Excel |*.xls"_qs, {u"Файл в формате Excel (*.xls)"_qs}},
        {u"Pictures|*.bmp;*.gif|All|*.*"_qs, {u"Pictures (*.bmp *.gif)"_qs, u"All (*.*)"_qs}},
        {u"|*.txt"_qs, {u"*.txt"_qs}},
        {u"Lonely"_qs, {}},
        {QString(), {}},
    };
    for (const auto& [old, qt] : cases)
        EXPECT_EQ(QtFileFilters(old), qt) << old.toStdString();
}

TEST(Dialogs, RealMessageBoxShowsRussianButtonsAndGivesTheClickedOne)
{
    QString title, text;
    QStringList buttons;
    bool plain = false;
    // Runs while MsgBox below is waiting; the click on "Нет" is what lets that call return.
    test::OnNextModal<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        plain = box->textFormat() == Qt::PlainText;
        buttons = buttonTexts(box);
        box->grab().save(test::screenshotPath(u"msgbox_yesnocancel"_qs));
        buttonNamed(box, u"Нет"_qs)->click();
    });
    // The <b> must appear as typed, which is why the box has to use plain text. The \r\n must
    // arrive as \n.
    const auto r = MsgBox(u"Произвести запись приходов и расходов\r\nв журнал и установить текущую дату? <b>"_qs,
                          vbYesNoCancel | vbInformation, u"Внимание"_qs);
    EXPECT_EQ(r, vbNo);
    EXPECT_EQ(title, u"Внимание"_qs);
    EXPECT_EQ(text, u"Произвести запись приходов и расходов\nв журнал и установить текущую дату? <b>"_qs);
    EXPECT_TRUE(plain);
    EXPECT_EQ(buttons, (QStringList{u"Да"_qs, u"Нет"_qs, u"Отмена"_qs}));
}

// The open-file dialog names file types in Russian and shows its columns whole.
TEST(Dialogs, RealFileDialogNamesTypesInRussianAndShowsTheDateWhole)
{
    test::TempAppFolder folder;
    // A folder and a file that passes the *.gif filter give two rows with different type names.
    ASSERT_TRUE(QDir().mkpath(folder.file(u"Рисунки"_qs)));
    ASSERT_TRUE(test::WriteFile(folder.file(u"logo.gif"_qs), "GIF89a"));
    QStringList types;
    int dateWidth = 0, dateNeeds = 0;
    test::OnNextModal<QFileDialog>([&](QFileDialog* dlg) {
        // "treeView" is the object name inside Qt's own file dialog, so this finds nothing in a
        // native one.
        auto* view = dlg->findChild<QTreeView*>(u"treeView"_qs);
        ASSERT_TRUE(view);
        QAbstractItemModel* model = view->model();
        const QModelIndex root = view->rootIndex();
        // Qt's file model fills in the background, so the rows have to be awaited before they are
        // read.
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(root) >= 2; }, 3000));
        QApplication::processEvents();
        // In Qt's file model column 2 is the type and column 3 the modification date.
        for (int row = 0; row < model->rowCount(root); ++row)
            types << model->index(row, 2, root).data().toString();
        dateWidth = view->header()->sectionSize(3);
        // The widest date as the view draws it, in the view's font with the style's margins.
        const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
        for (int row = 0; row < model->rowCount(root); ++row)
            dateNeeds = std::max(dateNeeds, view->fontMetrics().horizontalAdvance(
                                                model->index(row, 3, root).data().toString()) + margins);
        dlg->grab().save(test::screenshotPath(u"dialog_open_file"_qs));
        dlg->reject();
    });
    EXPECT_EQ(OpenFileDialog(u"Открыть файл с логотипом"_qs, u"Gif Image |*.gif"_qs,
                             folder.file(u"logo.gif"_qs)),
              QString());
    EXPECT_TRUE(types.contains(u"Папка"_qs)) << types.join(',').toStdString();
    EXPECT_TRUE(types.contains(u"Файл \"gif\""_qs)) << types.join(',').toStdString();
    EXPECT_GE(dateWidth, dateNeeds);
    // Without this, empty date cells would leave dateNeeds at 0 and the width check above would
    // pass without testing anything.
    EXPECT_GT(dateNeeds, 0);
}

TEST(Dialogs, RealMessageBoxKeys)
{
    struct Case {
        int flags;
        int key;
        MsgBoxResult expected;
        QStringList buttons;
    };
    // Return must press the default button and Escape the escape button, even where that is No, or
    // the OK of a box with nothing else.
    const Case cases[] = {
        {vbYesNo, Qt::Key_Escape, vbNo, {u"Да"_qs, u"Нет"_qs}},
        {vbYesNo | vbDefaultButton2, Qt::Key_Return, vbNo, {u"Да"_qs, u"Нет"_qs}},
        {vbOKOnly, Qt::Key_Escape, vbOK, {u"ОК"_qs}},
        {vbOKCancel, Qt::Key_Return, vbOK, {u"ОК"_qs, u"Отмена"_qs}},
        {vbAbortRetryIgnore | vbDefaultButton2, Qt::Key_Return, vbRetry,
         {u"Прервать"_qs, u"Повтор"_qs, u"Пропустить"_qs}},
        {vbRetryCancel | vbCritical, Qt::Key_Escape, vbCancel, {u"Повтор"_qs, u"Отмена"_qs}},
    };
    for (const auto& c : cases) {
        QStringList buttons;
        test::OnNextModal<QMessageBox>([&](QMessageBox* box) {
            buttons = buttonTexts(box);
            QTest::keyClick(box, Qt::Key(c.key));
        });
        EXPECT_EQ(MsgBox(u"Текст"_qs, c.flags, u"Внимание"_qs), c.expected) << c.flags;
        EXPECT_EQ(buttons, c.buttons) << c.flags;
    }
}

TEST(Dialogs, RealInputBoxGivesTheTextOrTheCancel)
{
    test::OnNextModal<QInputDialog>([](QInputDialog* d) {
        EXPECT_EQ(d->windowTitle(), u"Ввод"_qs);
        EXPECT_EQ(d->labelText(), u"Введите соответствующее значение"_qs);
        EXPECT_EQ(d->textValue(), u"18"_qs);
        // The comma must come back as typed: the box returns text and leaves reading it as a
        // number to the caller.
        d->setTextValue(u"20,5"_qs);
        d->grab().save(test::screenshotPath(u"inputbox"_qs));
        d->accept();
    });
    bool cancelled = true;
    EXPECT_EQ(InputBox(u"Введите соответствующее значение"_qs, u"Ввод"_qs, u"18"_qs, &cancelled),
              u"20,5"_qs);
    EXPECT_FALSE(cancelled);

    test::OnNextModal<QInputDialog>([](QInputDialog* d) {
        // Text is entered before Escape so that the test shows a cancel discards it and gives an
        // empty string. The flag was left false by the call before, so finding it true proves it
        // was set again.
        d->findChild<QLineEdit*>()->setText(u"typed"_qs);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    EXPECT_EQ(InputBox(u"Введите номер заказа"_qs, u"Редактирование"_qs, QString(), &cancelled),
              QString());
    EXPECT_TRUE(cancelled);
}
