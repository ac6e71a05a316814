/*
 * Describes record types from their Qt meta-objects and, with those descriptions, creates, reads,
 * writes, compares and checks records without knowing their C++ class. A type is described on
 * first use and cached; create, fieldValue, setFieldValue, sameAs, validate and moveTreeToThread
 * all work from that cached field list. The second half is the list of shared records, which is
 * also a Qt list model: its changes to the rows run between the matching begin and end calls, or
 * are followed by dataChanged, and only then come countChanged and contentChanged. Comparison and
 * thread moves descend from a record into its nested records and lists and back.
 */
#include "ValueObject.h"

#include "ValueObjectDecoding.h"

#include <QHash>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QMutex>
#include <QQmlEngine>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <unordered_map>

// ---- type description ------------------------------------------------------

const FieldInfo *TypeInfo::field(QStringView name) const
{
    // The pointer aims into this description's own list, so it is good only as long as the
    // description is; those from ValueObject::describe stay in its static cache.
    const int i = indexOf(name);
    return i < 0 ? nullptr : &fields.at(i);
}

// Gives the position in fields, not the Qt property index; that one is the entry's propertyIndex.
// The name must match exactly, case included, and -1 means no such field.
int TypeInfo::indexOf(QStringView name) const
{
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).name == name)
            return i;
    }
    return -1;
}

// Builds the description from what moc recorded about the class. Fields come out in the order of
// declaration, and sameAs and validate go through them in that order.
static TypeInfo buildTypeInfo(const QMetaObject *type)
{
    TypeInfo info;
    info.metaObject = type;
    info.entityName = QString::fromLatin1(type->className());
    // Only the record's own fields: those of the base (objectName) are skipped.
    for (int i = ValueObject::staticMetaObject.propertyCount(); i < type->propertyCount(); ++i) {
        const QMetaProperty p = type->property(i);
        if (!p.isStored())
            continue; // a client-side member, no server field
        FieldInfo f;
        f.latin1Name = QByteArray(p.name());
        f.name = QString::fromLatin1(f.latin1Name);
        f.propertyIndex = i;
        f.declaringType = p.enclosingMetaObject();
        // static_metacall counts properties from the first one its own class declares, while
        // propertyIndex counts from QObject down. If the declaring class's properties start at 1
        // and this one is number 3, its local index is 2.
        f.localIndex = i - f.declaringType->propertyOffset();
        const QMetaType mt = p.metaType();
        switch (mt.id()) {
        case QMetaType::Int:
            f.kind = FieldInfo::Int;
            break;
        case QMetaType::QString:
            f.kind = FieldInfo::Text;
            break;
        case QMetaType::Bool:
            f.kind = FieldInfo::Boolean;
            break;
        case QMetaType::Double:
            f.kind = FieldInfo::Real;
            break;
        case QMetaType::QVariant: {
            // Both lists and free-form objects are QVariant properties, so the type alone can't
            // tell them apart. A list is known by an extra method named after the field: for
            // stat_item it is stat_item__element(), and the return type of that method gives the
            // element type. Without such a method the field is an object.
            const QByteArray sig = f.latin1Name + "__element()";
            const int m = type->indexOfMethod(sig.constData());
            if (m >= 0) {
                f.kind = FieldInfo::List;
                f.type = type->method(m).returnMetaType().metaObject();
            } else {
                f.kind = FieldInfo::Object;
            }
            break;
        }
        default:
            if (mt.flags() & QMetaType::PointerToQObject) {
                f.kind = FieldInfo::Record;
                f.type = mt.metaObject();
            } else {
                // qFatal ends the program, so a record class with a member of an unsupported type,
                // such as a qint64, fails the first time it is described rather than when an
                // answer is read.
                qFatal("value object %s: field %s has no known kind", type->className(), p.name());
            }
        }
        info.fields.append(f);
    }
    // The index found here counts among the constructors moc knows of, which are those marked
    // Q_INVOKABLE; create passes it on as it is.
    for (int c = 0; c < type->constructorCount(); ++c) {
        if (type->constructor(c).parameterCount() == 0) {
            info.constructorIndex = c;
            break;
        }
    }
    return info;
}

const TypeInfo &ValueObject::describe(const QMetaObject *type)
{
    // Answers may be decoded on a worker thread: the shared cache is guarded, and
    // each thread keeps its own index of it so the common look-up takes no lock.
    // The shared nodes stay where they are, so the references handed out stay valid.
    thread_local std::unordered_map<const QMetaObject *, const TypeInfo *> seen;
    const auto known = seen.find(type);
    if (known != seen.end())
        return *known->second;
    static QMutex lock;
    static std::unordered_map<const QMetaObject *, TypeInfo> cache;
    QMutexLocker locker(&lock);
    auto it = cache.find(type);
    // The build runs with the lock held, so two threads that ask for a new type at the same time
    // build it once and get the same description.
    if (it == cache.end())
        it = cache.emplace(type, buildTypeInfo(type)).first;
    seen.emplace(type, &it->second);
    return it->second;
}

// ---- the record base -------------------------------------------------------

ValueObject::ValueObject(QObject *parent)
    : QObject(parent)
{
}

ValueObject::~ValueObject() = default;

// Makes an empty record of a type known only at run time. The answer is a null reference when the
// type is null, isn't derived from ValueObject or has no constructor that moc lists without
// parameters. The inheritance test must come first, since the static_cast at the end relies on it.
ValueObjectRef ValueObject::create(const QMetaObject *type)
{
    if (!type || !type->inherits(&ValueObject::staticMetaObject))
        return {};
    const TypeInfo &info = describe(type);
    if (info.constructorIndex < 0)
        return {};
    QObject *o = nullptr;
    // For CreateInstance the generated code writes the new object's address through the first
    // entry, so o is filled by the call below.
    void *argv[] = { &o };
    type->static_metacall(QMetaObject::CreateInstance, info.constructorIndex, argv);
    if (!o)
        return {};
    return ValueObjectRef(static_cast<ValueObject *>(o));
}

// Counts connections to propertyChange alone; a listener on some other signal of the record
// doesn't make this true.
bool ValueObject::hasChangeListeners() const
{
    static const QMetaMethod signal = QMetaMethod::fromSignal(&ValueObject::propertyChange);
    return isSignalConnected(signal);
}

bool ValueObject::sameObject(const QVariant &a, const QVariant &b)
{
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    // Types are compared before values, so an int 1 and a double 1.0 are different here although
    // QVariant could convert one into the other.
    if (a.metaType() != b.metaType())
        return false;
    // Maps and lists are compared by identity: the same shared tree, not equal
    // contents. Empty ones share no tree at all, so they are all one.
    switch (a.metaType().id()) {
    case QMetaType::QVariantMap:
        return a.toMap().isSharedWith(b.toMap());
    case QMetaType::QVariantList:
        return a.toList().isSharedWith(b.toList());
    default:
        return a == b;
    }
}

bool ValueObject::assignList(const char *name, ValueObjectListRef &slot, const ValueObjectListRef &value)
{
    if (slot == value)
        return true;
    // The old list is held until the notification is over, because the signal carries only a bare
    // pointer to it. The slot is set first, so a listener that reads the field back already sees
    // the new list.
    const ValueObjectListRef old = slot;
    slot = value;
    notifyChange(name, old ? QVariant::fromValue(static_cast<QObject *>(old.data())) : QVariant(),
        value ? QVariant::fromValue(static_cast<QObject *>(value.data())) : QVariant());
    return true;
}

bool ValueObject::assignList(
    const char *name, ValueObjectListRef &slot, const QMetaObject *elementType, const QVariant &value)
{
    // The error text belongs to the latest assignment; setFieldValue returns it to its caller. An
    // invalid or null value isn't an error: it empties the slot.
    m_lastError.clear();
    if (!value.isValid() || value.isNull())
        return assignList(name, slot, ValueObjectListRef());

    if (QObject *o = value.value<QObject *>()) {
        if (auto *list = qobject_cast<ValueObjectList *>(o)) {
            // The very list stored: nothing to do. Another list: take it by reference.
            if (list == slot.data())
                return true;
            ValueObjectListRef ref = list->sharedFromThis();
            if (!ref) {
                // A list that nobody shares yet: hold a copy of its rows.
                ref = ValueObjectList::create(list->elementType());
                // The copy is a new list holding references to the same records, so a later change
                // to a record shows in both lists, while rows added to one don't appear in the
                // other.
                ref->append(list->items());
            }
            return assignList(name, slot, ref);
        }
    }
    if (value.metaType() == QMetaType::fromType<ValueObjectListRef>())
        return assignList(name, slot, value.value<ValueObjectListRef>());

    // Text and maps are ruled out by name, whatever QVariant can convert, so that they end in the
    // error below instead of becoming a list.
    if (value.canConvert<QVariantList>() && value.metaType().id() != QMetaType::QString
        && value.metaType().id() != QMetaType::QVariantMap) {
        // A plain array: always a new list, even with the same elements.
        auto list = ValueObjectList::create(elementType);
        const QVariantList items = value.toList();
        for (const QVariant &v : items) {
            auto *o = qobject_cast<ValueObject *>(v.value<QObject *>());
            if (o)
                list->append(sharedFrom(o));
            else if (v.metaType() == QMetaType::fromType<ValueObjectRef>())
                list->append(v.value<ValueObjectRef>());
        }
        return assignList(name, slot, list);
    }

    // The slot keeps the list it had, and nobody is notified.
    m_lastError = QStringLiteral("value of %1 must be a collection").arg(QLatin1String(name));
    qWarning("%s", qPrintable(m_lastError));
    return false;
}

QVariant ValueObject::fieldValue(QStringView name) const
{
    const FieldInfo *f = typeInfo().field(name);
    if (!f)
        return {};
    return metaObject()->property(f->propertyIndex).read(this);
}

// Returns a null text on success, otherwise the reason. The property's setter can't return
// anything through the meta-object, so it leaves its complaint in m_lastError; clearing that first
// keeps an older failure from being reported for this write.
QString ValueObject::setFieldValue(QStringView name, const QVariant &value)
{
    const FieldInfo *f = typeInfo().field(name);
    if (!f)
        return QStringLiteral("%1 has no field %2").arg(entityName(), name.toString());
    m_lastError.clear();
    metaObject()->property(f->propertyIndex).write(this, value);
    return m_lastError;
}

namespace {

// Reads go straight to the class that declares the field, with the field's own
// type, as the decoder's writes do.
template <class T> T readField(const ValueObject *source, const FieldInfo &f)
{
    T value {};
    // ReadProperty puts the value at the address in the first entry, without conversion, so T must
    // have the layout of the property's type. Record fields are read as QObject *, which works
    // because moc requires QObject to be the first base.
    void *argv[] = { &value, nullptr };
    if (f.declaringType && f.declaringType->d.static_metacall)
        f.declaringType->d.static_metacall(const_cast<ValueObject *>(source), QMetaObject::ReadProperty, f.localIndex, argv);
    else
        QMetaObject::metacall(const_cast<ValueObject *>(source), QMetaObject::ReadProperty, f.propertyIndex, argv);
    return value;
}

// Null for an invalid value as well as for an object that isn't a list.
ValueObjectList *listIn(const QVariant &value)
{
    return qobject_cast<ValueObjectList *>(value.value<QObject *>());
}
} // namespace

// Compares one field by what it holds. Records and lists are compared in depth, with a shortcut
// when both sides hold the same object, so records that share parts compare quickly.
bool ValueObject::sameField(const ValueObject &other, const FieldInfo &f) const
{
    switch (f.kind) {
    case FieldInfo::Int:
        return readField<int>(this, f) == readField<int>(&other, f);
    case FieldInfo::Text:
        return textEquals(readField<QString>(this, f), readField<QString>(&other, f));
    case FieldInfo::Boolean:
        return readField<bool>(this, f) == readField<bool>(&other, f);
    case FieldInfo::Real:
        return !realChanged(readField<double>(this, f), readField<double>(&other, f));
    case FieldInfo::Object:
        // Here maps and lists count as equal when their contents are, unlike in sameObject, which
        // asks for the same shared tree.
        return readField<QVariant>(this, f) == readField<QVariant>(&other, f);
    case FieldInfo::Record: {
        auto *a = static_cast<const ValueObject *>(readField<QObject *>(this, f));
        auto *b = static_cast<const ValueObject *>(readField<QObject *>(&other, f));
        return a == b || (a && b && a->sameAs(*b));
    }
    case FieldInfo::List: {
        const ValueObjectList *a = listIn(readField<QVariant>(this, f));
        const ValueObjectList *b = listIn(readField<QVariant>(&other, f));
        if (a == b)
            return true;
        if (!a || !b || a->count() != b->count())
            return false;
        // Order matters: the lists [A, B] and [B, A] differ unless A and B say the same. Two null
        // rows match, a null row and a record don't.
        for (int i = 0; i < a->count(); ++i) {
            const ValueObject *x = a->items().at(i).data();
            const ValueObject *y = b->items().at(i).data();
            if (x != y && (!x || !y || !x->sameAs(*y)))
                return false;
        }
        return true;
    }
    }
    return false;
}

// Only the described fields count, so two records that differ just in a client-side member are the
// same. The types must be identical, which also lets sameField use one field description for both
// sides.
bool ValueObject::sameAs(const ValueObject &other) const
{
    if (&other == this)
        return true;
    if (other.metaObject() != metaObject())
        return false;
    for (const FieldInfo &f : typeInfo().fields) {
        if (!sameField(other, f))
            return false;
    }
    return true;
}

// QObject::moveToThread must be called from the thread the object lives in now, and it takes along
// only QObject children, so the records and lists held in fields are visited here. A record
// already on the target thread ends the descent, which also stops a record reached twice from
// being walked again.
void ValueObject::moveTreeToThread(QThread *thread)
{
    if (this->thread() == thread)
        return;
    moveToThread(thread);
    for (const FieldInfo &f : typeInfo().fields) {
        if (f.kind == FieldInfo::Record) {
            if (auto *child = static_cast<ValueObject *>(readField<QObject *>(this, f)))
                child->moveTreeToThread(thread);
        } else if (f.kind == FieldInfo::List) {
            if (ValueObjectList *list = listIn(readField<QVariant>(this, f)))
                list->moveTreeToThread(thread);
        }
    }
}

QStringList ValueObject::requiredCheck(QStringView name) const
{
    const FieldInfo *f = typeInfo().field(name);
    if (!f)
        return {};
    bool absent = false;
    switch (f->kind) {
    case FieldInfo::Int:
    case FieldInfo::Boolean:
    case FieldInfo::Real:
        return {}; // no required check for these kinds
    case FieldInfo::Text:
        // A text is missing only when null; an empty one that was given passes.
        absent = fieldValue(name).toString().isNull();
        break;
    case FieldInfo::Object:
    case FieldInfo::List:
        absent = !fieldValue(name).isValid();
        break;
    case FieldInfo::Record:
        absent = fieldValue(name).value<QObject *>() == nullptr;
        break;
    }
    if (!absent)
        return {};
    return { f->name + QStringLiteral(" is required") };
}

// Checks this record's own fields and doesn't look inside nested records or lists. The caller's
// list is replaced, not added to, and is empty when the record passes.
bool ValueObject::validate(QStringList *messages) const
{
    QStringList all;
    for (const FieldInfo &f : typeInfo().fields)
        all += requiredCheck(f.name);
    if (messages)
        *messages = all;
    return all.isEmpty();
}

// ---- lists -----------------------------------------------------------------

ValueObjectList::ValueObjectList(const QMetaObject *elementType, QObject *parent)
    : QAbstractListModel(parent)
    , m_elementType(elementType)
{
}

ValueObjectListRef ValueObjectList::create(const QMetaObject *elementType)
{
    return ValueObjectListRef(new ValueObjectList(elementType));
}

void ValueObjectList::append(const ValueObjectRef &item)
{
    insert(int(m_items.size()), item);
}

void ValueObjectList::append(const QList<ValueObjectRef> &items)
{
    if (items.isEmpty())
        return;
    // The row numbers are inclusive: two items appended to a list of three announce rows 3 to 4.
    // Views rely on the range being announced before m_items changes.
    beginInsertRows({}, int(m_items.size()), int(m_items.size() + items.size() - 1));
    m_items.append(items);
    endInsertRows();
    Q_EMIT countChanged();
    Q_EMIT contentChanged();
}

void ValueObjectList::insert(int i, const ValueObjectRef &item)
{
    // A position outside the list is moved to the nearer end, so 9 in a list of three rows appends
    // and -1 puts the item first.
    i = qBound(0, i, int(m_items.size()));
    beginInsertRows({}, i, i);
    m_items.insert(i, item);
    endInsertRows();
    Q_EMIT countChanged();
    Q_EMIT contentChanged();
}

void ValueObjectList::removeAt(int i)
{
    if (i < 0 || i >= m_items.size())
        return;
    beginRemoveRows({}, i, i);
    m_items.removeAt(i);
    endRemoveRows();
    Q_EMIT countChanged();
    Q_EMIT contentChanged();
}

void ValueObjectList::clear()
{
    if (m_items.isEmpty())
        return;
    beginResetModel();
    m_items.clear();
    endResetModel();
    Q_EMIT countChanged();
    Q_EMIT contentChanged();
}

// Changes the rows with small removals, insertions and moves, so that a view keeps the delegates
// of records that stay. From [A, B, C, D] to [C, A, E]: D and then B are removed, C moves ahead of
// A, and E is inserted at row 2. Rows are matched by record identity, not by contents.
void ValueObjectList::assign(const QList<ValueObjectRef> &wanted)
{
    if (m_items == wanted)
        return;
    if (m_items.isEmpty()) {
        append(wanted);
        return;
    }
    QSet<const ValueObject *> keep;
    keep.reserve(wanted.size());
    for (const ValueObjectRef &item : wanted)
        keep.insert(item.data());
    // A record listed twice cannot keep one row: row by row, then.
    if (keep.size() != wanted.size()) {
        replace(wanted);
        return;
    }
    QSet<const ValueObject *> held;
    held.reserve(m_items.size());
    // Rows that go, a run at a time.
    for (qsizetype i = m_items.size() - 1; i >= 0;) {
        if (keep.contains(m_items.at(i).data())) {
            held.insert(m_items.at(i).data());
            --i;
            continue;
        }
        const qsizetype last = i;
        while (i >= 0 && !keep.contains(m_items.at(i).data()))
            --i;
        beginRemoveRows({}, int(i + 1), int(last));
        m_items.remove(i + 1, last - i);
        endRemoveRows();
    }
    // New rows, a run at a time, where the kept rows keep their order; rows that
    // moved are taken out and put back where they belong.
    qsizetype at = 0;
    for (qsizetype k = 0; k < wanted.size();) {
        if (at < m_items.size() && m_items.at(at) == wanted.at(k)) {
            ++at;
            ++k;
            continue;
        }
        if (!held.contains(wanted.at(k).data())) {
            qsizetype end = k;
            while (end < wanted.size() && !held.contains(wanted.at(end).data()))
                ++end;
            beginInsertRows({}, int(at), int(at + (end - k) - 1));
            // Room for the whole run is made in one step with null rows, which are filled before
            // endInsertRows lets views read them.
            m_items.insert(at, end - k, ValueObjectRef());
            for (qsizetype j = k; j < end; ++j)
                m_items[at + j - k] = wanted.at(j);
            endInsertRows();
            at += end - k;
            k = end;
            continue;
        }
        // The record is among the kept rows but further down, since the rows before at are already
        // settled; the search therefore starts there.
        const qsizetype from = m_items.indexOf(wanted.at(k), at);
        if (from > at) {
            // The target given to beginMoveRows is the row to put the moved one before. For a move
            // upwards that equals its final position, so no adjustment is needed.
            beginMoveRows({}, int(from), int(from), {}, int(at));
            m_items.move(from, at);
            endMoveRows();
        }
        ++at;
        ++k;
    }
    Q_EMIT countChanged();
    Q_EMIT contentChanged();
}

// Matches by position instead of by record, which is why it can take the same record twice. From
// [A, B, C] to [A, X, C, D] row 1 is overwritten and row 3 inserted.
void ValueObjectList::replace(const QList<ValueObjectRef> &rows)
{
    if (m_items == rows)
        return;
    const qsizetype before = m_items.size();
    const qsizetype common = std::min(before, rows.size());
    if (before > common) {
        beginRemoveRows({}, int(common), int(before - 1));
        m_items.resize(common);
        endRemoveRows();
    }
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < common; ++i) {
        if (m_items.at(i) == rows.at(i))
            continue;
        if (first < 0)
            first = i;
        last = i;
        m_items[i] = rows.at(i);
    }
    // One signal covers everything from the first to the last changed row, including unchanged
    // rows between them.
    if (first >= 0)
        Q_EMIT dataChanged(index(int(first)), index(int(last)));
    if (rows.size() > common) {
        beginInsertRows({}, int(common), int(rows.size() - 1));
        m_items.append(rows.mid(common));
        endInsertRows();
    }
    if (before != m_items.size())
        Q_EMIT countChanged();
    Q_EMIT contentChanged();
}

void ValueObjectList::moveTreeToThread(QThread *thread)
{
    if (this->thread() != thread)
        moveToThread(thread);
    // Unlike a record, a list already on the target thread still has its rows visited, as rows may
    // have come from another thread.
    for (const ValueObjectRef &item : std::as_const(m_items)) {
        if (item)
            item->moveTreeToThread(thread);
    }
}

ValueObject *ValueObjectList::at(int i) const
{
    ValueObject *item = value(i).data();
    // A parentless object returned by an invokable would otherwise be collected
    // by the QML engine while the shared references still hold it.
    if (item)
        QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    return item;
}

int ValueObjectList::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is one of its rows, and rows have no children.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant ValueObjectList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    if (role == ItemRole || role == Qt::DisplayRole)
        return QVariant::fromValue(static_cast<QObject *>(m_items.at(index.row()).data()));
    return {};
}

QHash<int, QByteArray> ValueObjectList::roleNames() const
{
    // Both names lead to the same record in data, so a delegate may use either.
    return { { ItemRole, "item" }, { Qt::DisplayRole, "modelData" } };
}
