/*
 * Asks the user a question, or answers in their place, and returns a Win32 button id. messageBox
 * gives the request to an installed handler first; without one it opens a QMessageBox on the
 * application's thread and elsewhere prints the text and returns the default answer. answersOf
 * supplies the ordered buttons both to showBox and to defaultAnswer, so the two agree on which is
 * first, second or third.
 */
#include "platform/msgbox/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <cstdio>
#include <mutex>
#include <vector>

namespace platform {
namespace {

std::mutex g_handlerMutex;
MessageBoxHandler g_handler;

std::vector<int> answersOf(unsigned type)
{
    switch (type & 0xF) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

QMessageBox::StandardButton buttonOf(int answer)
{
    switch (answer) {
    case IDCANCEL: return QMessageBox::Cancel;
    case IDABORT: return QMessageBox::Abort;
    case IDRETRY: return QMessageBox::Retry;
    case IDIGNORE: return QMessageBox::Ignore;
    case IDYES: return QMessageBox::Yes;
    case IDNO: return QMessageBox::No;
    default: return QMessageBox::Ok;
    }
}

int showBox(const MessageBoxRequest& request, QWidget* parent)
{
    QMessageBox box(parent);
    box.setText(request.text);
    box.setWindowTitle(request.caption.isEmpty() ? QApplication::applicationName() : request.caption);
    // The icon is a number in these four bits, not a set of flags: MB_ICONWARNING, 0x30, contains
    // the bits of both error and question.
    switch (request.type & 0xF0) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    const std::vector<int> answers = answersOf(request.type);
    QMessageBox::StandardButtons buttons;
    for (int answer : answers)
        buttons |= buttonOf(answer);
    box.setStandardButtons(buttons);
    box.setDefaultButton(buttonOf(defaultAnswer(request.type)));
    const int clicked = box.exec();
    for (int answer : answers) {
        if (buttonOf(answer) == clicked)
            return answer;
    }
    // Closing the box with Escape or the title bar counts as cancel where there is one.
    for (int answer : answers) {
        if (answer == IDCANCEL || answer == IDNO)
            return answer;
    }
    // Reached by sets without cancel or no: a lone OK gives IDOK, and abort, retry, ignore gives
    // IDABORT.
    return answers.front();
}

} // namespace

int defaultAnswer(unsigned type)
{
    const std::vector<int> answers = answersOf(type);
    size_t index = 0;
    if (type & MB_DEFBUTTON3)
        index = 2;
    else if (type & MB_DEFBUTTON2)
        index = 1;
    // Capped at the last button: MB_YESNO with MB_DEFBUTTON3 asks for index 2, gets 1 and answers
    // IDNO.
    return answers[std::min(index, answers.size() - 1)];
}

int messageBox(const QString& text, const QString& caption, unsigned type, QWidget* parent)
{
    const MessageBoxRequest request{text, caption, type};
    MessageBoxHandler handler;
    {
        // Copied under the lock and called after it is released, so a handler may itself call
        // messageBox or setMessageBoxHandler without deadlock.
        std::lock_guard lock(g_handlerMutex);
        handler = g_handler;
    }
    if (handler)
        return handler(request);
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Qt widgets may be used only on the application's thread.
    if (app && QThread::currentThread() == app->thread())
        return showBox(request, parent);
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    return defaultAnswer(type);
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler)
{
    std::lock_guard lock(g_handlerMutex);
    std::swap(g_handler, handler);
    return handler;
}

} // namespace platform
