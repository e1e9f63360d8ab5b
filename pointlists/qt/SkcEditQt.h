// The point-number field of a list's windows: a line edit whose keys go through the list's number
// rules, white while its text is a number (or a group) and yellow otherwise.
#pragma once

#include "foundation/DCisBod.h" // TCisloBoduKM
#include "pointlists/SkcEdit.h"
#include "platform/Messages.h"

#include <QLineEdit>

#include <functional>
#include <memory>
#include <string>

namespace tarvo {

class TXyzObj0;

class TCisBodEdit : public QLineEdit, public TCisBodField {
public:
    explicit TCisBodEdit(QWidget* parent = nullptr);
    ~TCisBodEdit() override;

    std::string Text() const override;
    void SetValid(bool Valid) override;
    bool Valid() const { return FValid; }
    // The key rules of the field; none lets every key through.
    void SetKeyCheck(std::unique_ptr<TCisBodKeyCheck> Check);

    // The window that Enter is posted to (GDM_SEZCBENTER, the field as payload); 0 for none.
    platform::TReceiverId Tag = 0;

    // The list whose numbers the field takes (InitCisBodEdit); a range dragged from that list's
    // overview drops its first number here.
    void SetSeznam(TXyzObj0* List) { FList = List; }
    // Runs after such a drop.
    std::function<void()> OnDrop;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool PrijmePreh(const QDropEvent& event) const;

    std::unique_ptr<TCisBodKeyCheck> FCheck;
    bool FValid = true;
    TXyzObj0* FList = nullptr; // not owned
};

// A point-number field of List: its maximum length, the text cb set without a check, the number key
// rules; with OwnHwnd not 0 Enter goes to that window and inserts nothing.
void InitCisBodEdit(TXyzObj0& List, TCisBodEdit& Sender, platform::TReceiverId OwnHwnd,
                    const std::string& cb);
// Leaving a new-point field: its number checked by List. A group alone becomes its point 1, shown and
// checked again, and the forms learn of the group (1225). 0 when the number is taken, cb holding it
// and the field showing it as the list writes it; otherwise the focus goes back to the field.
int32_t NovyBodValid(TXyzObj0& List, TCisBodEdit& Edit, TCisloBoduKM& cb);
// The field's text red when it is no number of List or its prefix is not Prefix (0: any), else black.
void OznacCiziCislo(TXyzObj0& List, TCisBodEdit& Edit, int64_t Prefix);
// A group field of List (its length SkcMaxLength).
void InitSkcEdit(TXyzObj0& List, TCisBodEdit& Sender, const std::string& skc);

} // namespace tarvo
