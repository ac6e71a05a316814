#include "ValueObject.h"

#include <QHash>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QQmlEngine>

#include <unordered_map>

// ---- type description ------------------------------------------------------

const FieldInfo *TypeInfo::field(QStringView name) const
{
    const int i = indexOf(name);
    return i < 0 ? nullptr : &fields.at(i);
}

int TypeInfo::indexOf(QStringView name) const
{
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).name == name)
            return i;
    }
    return -1;
}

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
                qFatal("value object %s: field %s has no known kind", type->className(), p.name());
            }
        }
        info.fields.append(f);
    }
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
    // Everything runs on the one thread of the event loop, so a plain cache will do;
    // its nodes stay where they are, so the references handed out stay valid.
    static std::unordered_map<const QMetaObject *, TypeInfo> cache;
    auto it = cache.find(type);
    if (it == cache.end())
        it = cache.emplace(type, buildTypeInfo(type)).first;
    return it->second;
}

// ---- the record base -------------------------------------------------------

ValueObject::ValueObject(QObject *parent)
    : QObject(parent)
{
}

ValueObject::~ValueObject() = default;

ValueObjectRef ValueObject::create(const QMetaObject *type)
{
    if (!type || !type->inherits(&ValueObject::staticMetaObject))
        return {};
    const TypeInfo &info = describe(type);
    if (info.constructorIndex < 0)
        return {};
    QObject *o = nullptr;
    void *argv[] = { &o };
    type->static_metacall(QMetaObject::CreateInstance, info.constructorIndex, argv);
    if (!o)
        return {};
    return ValueObjectRef(static_cast<ValueObject *>(o));
}

bool ValueObject::hasChangeListeners() const
{
    static const QMetaMethod signal = QMetaMethod::fromSignal(&ValueObject::propertyChange);
    return isSignalConnected(signal);
}

bool ValueObject::sameObject(const QVariant &a, const QVariant &b)
{
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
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
    const ValueObjectListRef old = slot;
    slot = value;
    notifyChange(name, old ? QVariant::fromValue(static_cast<QObject *>(old.data())) : QVariant(),
        value ? QVariant::fromValue(static_cast<QObject *>(value.data())) : QVariant());
    return true;
}

bool ValueObject::assignList(
    const char *name, ValueObjectListRef &slot, const QMetaObject *elementType, const QVariant &value)
{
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
                ref->append(list->items());
            }
            return assignList(name, slot, ref);
        }
    }
    if (value.metaType() == QMetaType::fromType<ValueObjectListRef>())
        return assignList(name, slot, value.value<ValueObjectListRef>());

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

QString ValueObject::setFieldValue(QStringView name, const QVariant &value)
{
    const FieldInfo *f = typeInfo().field(name);
    if (!f)
        return QStringLiteral("%1 has no field %2").arg(entityName(), name.toString());
    m_lastError.clear();
    metaObject()->property(f->propertyIndex).write(this, value);
    return m_lastError;
}

void ValueObject::updateFrom(const ValueObject &other)
{
    if (&other == this || other.metaObject() != metaObject())
        return;
    for (const FieldInfo &f : typeInfo().fields) {
        const QMetaProperty property = metaObject()->property(f.propertyIndex);
        const QVariant incoming = property.read(&other);
        if (f.kind == FieldInfo::Record) {
            auto *held = qobject_cast<ValueObject *>(property.read(this).value<QObject *>());
            auto *fresh = qobject_cast<ValueObject *>(incoming.value<QObject *>());
            if (held && fresh && held->metaObject() == fresh->metaObject()) {
                held->updateFrom(*fresh);
                continue;
            }
        }
        property.write(this, incoming);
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
    beginInsertRows({}, int(m_items.size()), int(m_items.size() + items.size() - 1));
    m_items.append(items);
    endInsertRows();
    Q_EMIT countChanged();
    Q_EMIT contentChanged();
}

void ValueObjectList::insert(int i, const ValueObjectRef &item)
{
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
    return { { ItemRole, "item" }, { Qt::DisplayRole, "modelData" } };
}
