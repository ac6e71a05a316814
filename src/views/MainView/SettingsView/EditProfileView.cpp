/*
 * Edits a working copy of the member's names and location. Activation shows the session's member
 * at once and then asks for a fresh profile; setMe() merges either into the fields without
 * overwriting what was typed. save() sends the fields, and only an accepted answer changes the
 * member and closes the screen. The busy dialog in m_dialog is closed on success, failure,
 * deactivation and destruction.
 */
#include "EditProfileView.h"

#include "Config.h"
#include "Member.h"
#include "Messages.h"
#include "PopUpComponent.h"
#include "ProgressDialog.h"
#include "Response.h"
#include "Shell.h"
#include "ViewStack.h"
#include "services/kestrana/Kestrana.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcEditProfile, "kestrana.editprofile")

EditProfileView::EditProfileView(QObject *parent)
    : View(parent)
{
}

EditProfileView::~EditProfileView()
{
    closeDialog();
}

void EditProfileView::onActivate()
{
    Config *config = session();
    setMe(config->me());
    config->reloadProfile(api())
        ->onResult(this,
            [this, config](const Ref<Member> &member) {
                // Ignores an answer for a member the session no longer holds, for instance after a
                // change of account during the request.
                if (!member || member != config->me())
                    return;
                setMe(member);
                if (!member->location().isEmpty() && !m_fromGroupVisible) {
                    // Nothing sets this back, so once true it stays true for the life of the
                    // screen.
                    m_fromGroupVisible = true;
                    emit fromGroupVisibleChanged();
                }
            })
        ->onFault(this, [](const services::Fault &f) { qCDebug(lcEditProfile) << "profile not loaded:" << f.kind; });
}

void EditProfileView::onDeactivate()
{
    // An answer is not delivered once the screen is gone; its busy dialog must not stay up.
    closeDialog();
}

// With Ann stored and Anna loaded, a field still reading Ann becomes Anna, while a typed Annie
// stays. On the first call there is no old member, so empty fields are filled.
void EditProfileView::setMe(const Ref<Member> &member)
{
    if (m_me == member)
        return;
    // A field the member has not touched yet follows the freshly loaded profile.
    const auto follow = [](QString &field, const QString &was, const QString &now) {
        if (field == was && field != now) {
            field = now;
            return true;
        }
        return false;
    };
    // The old member is kept for the comparisons, and m_me is replaced before the signals so that
    // their handlers already read the new one.
    const Ref<Member> old = m_me;
    m_me = member;
    const QString none;
    if (follow(m_firstName, old ? old->first_name() : none, member ? member->first_name() : none))
        emit firstNameChanged();
    if (follow(m_lastName, old ? old->last_name() : none, member ? member->last_name() : none))
        emit lastNameChanged();
    if (follow(m_location, old ? old->location() : none, member ? member->location() : none))
        emit locationChanged();
    emit meChanged();
}

// Without a member the stored values count as empty, so any typed text is unsent input.
bool EditProfileView::holdsUnsentInput() const
{
    const QString none;
    return m_firstName != (m_me ? m_me->first_name() : none) || m_lastName != (m_me ? m_me->last_name() : none)
        || m_location != (m_me ? m_me->location() : none);
}

void EditProfileView::setFirstName(const QString &text)
{
    if (m_firstName == text)
        return;
    m_firstName = text;
    emit firstNameChanged();
}

void EditProfileView::setLastName(const QString &text)
{
    if (m_lastName == text)
        return;
    m_lastName = text;
    emit lastNameChanged();
}

void EditProfileView::setLocation(const QString &text)
{
    if (m_location == text)
        return;
    m_location = text;
    emit locationChanged();
}

void EditProfileView::save()
{
    m_dialog = ProgressDialog::showDialog(Messages::submitting);
    // Copied so that an accepted answer writes back the texts that were sent, even if the fields
    // changed meanwhile.
    const QString firstName = m_firstName;
    const QString lastName = m_lastName;
    const QString location = m_location;
    // Sent as typed: no trimming, and empty texts go too; the server decides.
    api()
        ->updateProfile(session()->apiToken(), firstName, lastName, location)
        ->onResult(this,
            [this, firstName, lastName, location](const Ref<Response> &response) {
                closeDialog();
                // A delivered answer can still be a refusal; the screen then stays open with its
                // texts.
                if (!response || !response->isSuccess()) {
                    PopUpComponent::showDialog(Response::messageOr(response, Messages::somethingWentWrongLower));
                    return;
                }
                if (m_me) {
                    m_me->set_first_name(firstName);
                    m_me->set_last_name(lastName);
                    m_me->set_location(location);
                }
                pop();
                log(QStringLiteral("EditProfileView update profile success"));
                if (Shell *app = View::app())
                    app->passCheckPoint(QStringLiteral("UPDATED_PROFILE"));
            })
        ->onFault(this, [this](const services::Fault &f) {
            qCDebug(lcEditProfile) << "profile not updated:" << f.kind;
            closeDialog();
            PopUpComponent::showDialog(Messages::somethingWentWrongLower);
            log(QStringLiteral("EditProfileView update fail"));
        });
    log(QStringLiteral("EditProfileView save"));
}

void EditProfileView::closeDialog()
{
    // The QPointer is null once the dialog has been deleted elsewhere, so a repeated call does
    // nothing more.
    if (m_dialog)
        m_dialog->close();
    m_dialog = nullptr;
}
