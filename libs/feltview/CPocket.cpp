/*
 * Holds a pile of cards as pairs of id and card object, and passes measuring and drawing on to the
 * card table it is bound to. Card numbers count from 1 and move lists from 0. The pocket deletes
 * its card objects but only remembers the move lists. Adding and drawing need a bound table.
 */
#include "feltview/CPocket.h"

#include "corekit/xErrorf.h"
#include "feltview/C3DMove.h"
#include "feltview/C3DMoveList.h"
#include "feltview/CCardTable.h"
#include "feltview/CObject.h"

CPocket::~CPocket()
{
    // The cards go while the pocket is still bound; the table is called after that, so it must
    // still exist if m_table is set.
    RemoveCards();
    if (m_table)
        m_table->UnbindPocket(this);
}

long CPocket::SetCardTable(CCardTable* table)
{
    if (table == m_table)
        return 1;
    if (m_table)
        m_table->UnbindPocket(this);
    m_table = table;
    if (m_table) {
        m_table->BindPocket(this);
        // Cards added under an earlier table have to join the new table's scene too.
        for (TCard& c : m_cards)
            m_table->AdoptObject(c.object);
    }
    return 1;
}

CObject* CPocket::ObjectAt(long number) const
{
    // Number 0 gives null as well, which PlaceNewCard and RemoveCard rely on for an empty pocket.
    if (number < 1 || number > GetNumCards())
        return nullptr;
    return m_cards[static_cast<size_t>(number - 1)].object;
}

void CPocket::PlaceNewCard(CObject* object, long number) const
{
    // Card 3 takes list 2. Applying each move at 1.0, in list order, leaves the object where the
    // whole deal would end.
    if (C3DMoveList* list = GetMove(number - 1)) {
        for (long i = 0; i < list->GetNumMoves(); ++i)
            if (const C3DMove* m = list->GetMove(i))
                m->Apply(object, 1.0);
        return;
    }
    if (const CObject* below = ObjectAt(number - 1)) {
        const felt::TVec3& p = below->Position();
        const felt::TVec3& r = below->Rotate();
        object->SetPosition(p.x, p.y, p.z);
        object->SetRotate(r.x, r.y, r.z);
        object->SetScale(below->ScaleValue());
        return;
    }
    // The first card of a pocket without lists: only the turn is set, so the position stays at the
    // origin.
    object->SetRotate(-90, 0, 0);
}

long CPocket::AddCard(long id)
{
    if (!m_table)
        return xErrorf("CPocket::AddCard: the pocket is not bound to a card table");
    CObject* object = m_table->NewCardObject(id);
    // Placed before it is stored, so the count plus one is its number and the card below is still
    // the top one.
    PlaceNewCard(object, GetNumCards() + 1);
    m_cards.push_back({ id, object });
    return 1;
}

long CPocket::ChangeCard(long number, long id)
{
    CObject* object = ObjectAt(number);
    if (!object)
        return 0;
    // The id is held both in the pile and in the object, and the two must change together. The
    // object is kept, and with it the card's place.
    m_cards[static_cast<size_t>(number - 1)].id = id;
    object->m_cardId = id;
    return 1;
}

long CPocket::RemoveCard()
{
    return RemoveCard(GetNumCards());
}

long CPocket::RemoveCard(long number)
{
    CObject* object = ObjectAt(number);
    if (!object)
        return 0;
    // Cards above the removed one move down a number: after removing card 2 of 4, the old card 3
    // is card 2.
    m_cards.erase(m_cards.begin() + (number - 1));
    delete object;
    return 1;
}

long CPocket::RemoveCards()
{
    for (TCard& c : m_cards)
        delete c.object;
    m_cards.clear();
    return 1;
}

long CPocket::GetCard() const
{
    return m_cards.empty() ? -1 : m_cards.back().id;
}

long CPocket::GetCard(long number) const
{
    if (number < 1 || number > GetNumCards())
        return -1;
    return m_cards[static_cast<size_t>(number - 1)].id;
}

long CPocket::GetCard(CObject** object) const
{
    return GetCard(object, GetNumCards());
}

long CPocket::GetCard(CObject** object, long number) const
{
    CObject* found = ObjectAt(number);
    // The caller's pointer becomes null when there is no such card.
    if (object)
        *object = found;
    return found ? 1 : 0;
}

long CPocket::GetClip(long number, CRect* out)
{
    if (!out)
        return 0;
    out->Set(0, 0, -1, -1);
    CObject* object = ObjectAt(number);
    if (!object || !m_table)
        return 0;
    // The object measures itself through its scene, so the table is made that scene first.
    m_table->AdoptObject(object);
    return object->GetClip(out);
}

long CPocket::GetTotalClip(CRect* out)
{
    if (!out)
        return 0;
    out->Set(0, 0, -1, -1);
    bool any = false;
    for (long n = 1; n <= GetNumCards(); ++n) {
        CRect r;
        if (!GetClip(n, &r))
            continue;
        // The first visible card's rectangle starts the total, so the empty one set above is never
        // merged in.
        if (!any) {
            *out = r;
            any = true;
        } else {
            CRect a = *out;
            out->Union(&a, &r);
        }
    }
    return any ? 1 : 0;
}

long CPocket::AddMove(C3DMoveList* list)
{
    if (!list)
        return xErrorf("CPocket::AddMove: no move list");
    // Only the pointer is kept, so the list must live until RemoveMoves or the end of its use
    // here.
    m_moves.push_back(list);
    return static_cast<long>(m_moves.size()) - 1;
}

C3DMoveList* CPocket::GetMove(long number) const
{
    if (number < 0 || number >= static_cast<long>(m_moves.size()))
        return nullptr;
    return m_moves[static_cast<size_t>(number)];
}

long CPocket::RemoveMoves()
{
    m_moves.clear();
    return 1;
}

long CPocket::DrawCard(long number, long flags)
{
    if (!m_table)
        return xErrorf("CPocket::DrawCard: the pocket is not bound to a card table");
    if (!ObjectAt(number))
        return xErrorf("CPocket::DrawCard: no card %ld", number);
    return m_table->DrawCards(this, number, number, flags);
}

long CPocket::Redraw()
{
    if (!m_table)
        return xErrorf("CPocket::Redraw: the pocket is not bound to a card table");
    return m_table->DrawCards(this, 1, GetNumCards(), 0);
}

long CPocket::RedrawCard(long number)
{
    return DrawCard(number, 0);
}
