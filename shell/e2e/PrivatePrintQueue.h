// A print scheduler (CUPS) of the check's own in a temporary folder, with one raw queue "PDF", its default,
// whose backend copies each job into a file. A program started with the queue's variables in its environment
// finds "PDF" as the system's default printer and prints into that file; the system's printers play no part.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace tarvo::test {

class TPrivatePrintQueue {
public:
    // Starts the scheduler and sets up the queue; Error() says why when it could not.
    TPrivatePrintQueue();
    // Stops the scheduler.
    ~TPrivatePrintQueue();
    TPrivatePrintQueue(const TPrivatePrintQueue&) = delete;
    TPrivatePrintQueue& operator=(const TPrivatePrintQueue&) = delete;

    // Empty when the queue takes jobs.
    const QString& Error() const { return FError; }
    // What a client needs to reach the scheduler and take "PDF" for its default printer.
    QProcessEnvironment Environment() const;
    // The file the queue's jobs are written to.
    QString Output() const;
    // Waits up to ms for a whole PDF file (its end mark written) in Output(); false when the time is up.
    bool WaitForOutput(int ms = 30000) const;

private:
    bool Configure();
    // The queue "PDF" added and made the default; why not, empty when it was.
    QString AddQueue(const QString& lpadmin);
    QTemporaryDir FDir;
    QProcess FScheduler;
    QString FError;
};

} // namespace tarvo::test
