#pragma once

#include <QAbstractListModel>
#include <QEnableSharedFromThis>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class ValueObject;
class ValueObjectList;

template<class T>
using Ref = QSharedPointer<T>;
using ValueObjectRef = QSharedPointer<ValueObject>;
using ValueObjectListRef = QSharedPointer<ValueObjectList>;

// The description a record type gives of itself, read once from its meta-object:
// its entity name and its fields in declared order.
struct FieldInfo
{
    enum Kind { Int, Text, Boolean, Real, Object, Record, List };
    QString name;
    QByteArray latin1Name;
    Kind kind = Int;
    const QMetaObject *type = nullptr; // the record type, or the element type of a list
    int propertyIndex = -1;            // absolute index in the record's meta-object
    // The class that declares the property and the index within it, so a write
    // can go straight to that class's setter.
    const QMetaObject *declaringType = nullptr;
    int localIndex = -1;
};

struct TypeInfo
{
    QString entityName;
    const QMetaObject *metaObject = nullptr;
    QList<FieldInfo> fields;
    const FieldInfo *field(QStringView name) const;
    int indexOf(QStringView name) const;
    // The invokable constructor without arguments, for creating records by type.
    int constructorIndex = -1;
};

// An ordered list of records of one element type, shared by reference like the
// records themselves. It is also a list model, so a QML list can show it directly.
class ValueObjectList : public QAbstractListModel, public QEnableSharedFromThis<ValueObjectList>
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Roles { ItemRole = Qt::UserRole + 1 };

    explicit ValueObjectList(const QMetaObject *elementType = nullptr, QObject *parent = nullptr);
    static ValueObjectListRef create(const QMetaObject *elementType);

    const QMetaObject *elementType() const { return m_elementType; }
    int count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.isEmpty(); }
    const QList<ValueObjectRef> &items() const { return m_items; }
    ValueObjectRef value(int i) const { return (i >= 0 && i < m_items.size()) ? m_items.at(i) : ValueObjectRef(); }
    template<class T>
    QSharedPointer<T> valueAs(int i) const { return value(i).template objectCast<T>(); }
    // The record stays owned by its shared references: QML never takes it over.
    Q_INVOKABLE ValueObject *at(int i) const;

    void append(const ValueObjectRef &item);
    void append(const QList<ValueObjectRef> &items);
    void insert(int i, const ValueObjectRef &item);
    void removeAt(int i);
    void clear();
    // Makes the rows these records, in this order, announcing only what changed:
    // rows that go, rows that arrive and rows that moved; a row that holds the
    // same record stays as it is.
    void assign(const QList<ValueObjectRef> &wanted);
    // Makes the rows these records, row by row: a row whose record is another is
    // announced as changed, and the rows past either end as inserted or removed.
    // For a list whose records are all new, where assign would drop every row.
    void replace(const QList<ValueObjectRef> &rows);
    // The list and every record in it now belong to that thread (called on the
    // thread they were made on).
    void moveTreeToThread(QThread *thread);
    void reserve(int n) { m_items.reserve(n); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();
    // Any change of the content: a row added, removed or replaced.
    void contentChanged();

private:
    friend class ValueObjectDecoder;
    const QMetaObject *m_elementType;
    QList<ValueObjectRef> m_items;
};

// The one base of every record: change notifications, the list rule, the
// required checks and the type description live here, once.
class ValueObject : public QObject, public QEnableSharedFromThis<ValueObject>
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    static constexpr double realTolerance = 0.0001;

    explicit ValueObject(QObject *parent = nullptr);
    ~ValueObject() override;

    // Records are created empty and always held by a shared reference.
    template<class T>
    static QSharedPointer<T> create() { return QSharedPointer<T>(new T); }
    static ValueObjectRef create(const QMetaObject *type);

    static const TypeInfo &describe(const QMetaObject *type);
    const TypeInfo &typeInfo() const { return describe(metaObject()); }
    QString entityName() const { return typeInfo().entityName; }

    // Generic access by field name, for the decoder, tests and tools.
    QVariant fieldValue(QStringView name) const;
    // Stores through the field's setter, so the change rule applies. Returns the
    // error text when the value is refused (the list rule), else an empty text.
    QString setFieldValue(QStringView name, const QVariant &value);

    // Whether every field is equal under the change rule, nested records and
    // lists compared by their contents.
    bool sameAs(const ValueObject &other) const;
    // The record and the records it holds now belong to that thread (called on
    // the thread they were made on).
    void moveTreeToThread(QThread *thread);

    // On-demand required checks: one message per absent text, object, record or
    // list field, in declared order ("first_name is required").
    QStringList requiredCheck(QStringView name) const;
    bool validate(QStringList *messages = nullptr) const;

    // The last refusal of a list setter (for callers that use the property system).
    QString lastError() const { return m_lastError; }

    template<class T>
    static QSharedPointer<T> sharedFrom(T *object)
    {
        if (!object)
            return {};
        return object->ValueObject::sharedFromThis().template objectCast<T>();
    }

Q_SIGNALS:
    // The change notification: the property's name, its old and its new value.
    void propertyChange(const QString &name, const QVariant &oldValue, const QVariant &newValue);
    // Sent with every change too: the NOTIFY signal of every field, which QML
    // bindings follow (an inherited NOTIFY signal can carry no arguments).
    void changed();

protected:
    bool hasChangeListeners() const;
    template<class T>
    void notifyChange(const char *name, const T &oldValue, const T &newValue)
    {
        if (m_filling)
            return;
        if (hasChangeListeners())
            Q_EMIT propertyChange(QString::fromLatin1(name), QVariant::fromValue(oldValue), QVariant::fromValue(newValue));
        Q_EMIT changed();
    }
    void notifyChange(const char *name, const QVariant &oldValue, const QVariant &newValue)
    {
        if (m_filling)
            return;
        if (hasChangeListeners())
            Q_EMIT propertyChange(QString::fromLatin1(name), oldValue, newValue);
        Q_EMIT changed();
    }

    static bool sameObject(const QVariant &a, const QVariant &b);
    static bool textEquals(const QString &a, const QString &b) { return a.isNull() == b.isNull() && a == b; }
    static bool realChanged(double held, double incoming)
    {
        if (incoming != incoming)
            return false;
        return held != held || qAbs(held - incoming) > realTolerance;
    }
    bool assignList(const char *name, ValueObjectListRef &slot, const QMetaObject *elementType, const QVariant &value);
    bool assignList(const char *name, ValueObjectListRef &slot, const ValueObjectListRef &value);

    // A list field also tells its own element type through an invokable, so the
    // type description needs nothing outside the class.
    static QByteArray elementMethodName(const QByteArray &field) { return field + "__element"; }

private:
    friend class ValueObjectDecoder;
    bool sameField(const ValueObject &other, const FieldInfo &f) const;
    QString m_lastError;
    // Set while the decoder fills a record it has just created: nobody can listen
    // yet, so no notification is sent.
    bool m_filling = false;
};

Q_DECLARE_METATYPE(ValueObjectRef)
Q_DECLARE_METATYPE(ValueObjectListRef)

// One declaration line per field. Each expands to the property, its getter, its
// setter with the change rule, and the stored member with its initial value.
#define KV_INT(name)                                                                              \
    Q_PROPERTY(int name READ name WRITE set_##name NOTIFY changed)                         \
public:                                                                                           \
    int name() const { return m_##name; }                                                         \
    void set_##name(int v)                                                                        \
    {                                                                                             \
        if (m_##name == v)                                                                        \
            return;                                                                               \
        const int old = m_##name;                                                                 \
        m_##name = v;                                                                             \
        notifyChange(#name, old, v);                                                              \
    }                                                                                             \
                                                                                                  \
private:                                                                                          \
    int m_##name = 0;                                                                             \
                                                                                                  \
public:

#define KV_BOOL(name)                                                                             \
    Q_PROPERTY(bool name READ name WRITE set_##name NOTIFY changed)                        \
public:                                                                                           \
    bool name() const { return m_##name; }                                                        \
    void set_##name(bool v)                                                                       \
    {                                                                                             \
        if (m_##name == v)                                                                        \
            return;                                                                               \
        const bool old = m_##name;                                                                \
        m_##name = v;                                                                             \
        notifyChange(#name, old, v);                                                              \
    }                                                                                             \
                                                                                                  \
private:                                                                                          \
    bool m_##name = false;                                                                        \
                                                                                                  \
public:

// Texts: a null QString is absent, which differs from the empty text "".
#define KV_TEXT(name)                                                                             \
    Q_PROPERTY(QString name READ name WRITE set_##name NOTIFY changed)                     \
public:                                                                                           \
    QString name() const { return m_##name; }                                                     \
    void set_##name(const QString &v)                                                             \
    {                                                                                             \
        if (textEquals(m_##name, v))                                                              \
            return;                                                                               \
        const QString old = m_##name;                                                             \
        m_##name = v;                                                                             \
        notifyChange(#name, old, v);                                                              \
    }                                                                                             \
                                                                                                  \
private:                                                                                          \
    QString m_##name;                                                                             \
                                                                                                  \
public:

// A real takes a new value only when it moves by more than the tolerance (or the
// held value is not a number); an incoming not-a-number is always dropped.
#define KV_REAL(name)                                                                             \
    Q_PROPERTY(double name READ name WRITE set_##name NOTIFY changed)                      \
public:                                                                                           \
    double name() const { return m_##name; }                                                      \
    void set_##name(double v)                                                                     \
    {                                                                                             \
        if (!realChanged(m_##name, v))                                                            \
            return;                                                                               \
        const double old = m_##name;                                                              \
        m_##name = v;                                                                             \
        notifyChange(#name, old, v);                                                              \
    }                                                                                             \
                                                                                                  \
private:                                                                                          \
    double m_##name = 0;                                                                          \
                                                                                                  \
public:

// A free-form JSON value (map, list, text, number); an invalid QVariant is absent.
#define KV_OBJECT(name)                                                                           \
    Q_PROPERTY(QVariant name READ name WRITE set_##name NOTIFY changed)                    \
public:                                                                                           \
    QVariant name() const { return m_##name; }                                                    \
    void set_##name(const QVariant &v)                                                            \
    {                                                                                             \
        if (sameObject(m_##name, v))                                                              \
            return;                                                                               \
        const QVariant old = m_##name;                                                            \
        m_##name = v;                                                                             \
        notifyChange(#name, old, v);                                                              \
    }                                                                                             \
                                                                                                  \
private:                                                                                          \
    QVariant m_##name;                                                                            \
                                                                                                  \
public:

// A nested record, compared by identity.
#define KV_RECORD(Type, name)                                                                     \
    Q_PROPERTY(Type *name READ name##Object WRITE set_##name##Object NOTIFY changed)       \
public:                                                                                           \
    QSharedPointer<Type> name() const { return m_##name; }                                        \
    Type *name##Object() const { return m_##name.data(); }                                        \
    void set_##name(const QSharedPointer<Type> &v)                                                \
    {                                                                                             \
        if (m_##name == v)                                                                        \
            return;                                                                               \
        const QSharedPointer<Type> old = m_##name;                                                \
        m_##name = v;                                                                             \
        notifyChange(#name, QVariant::fromValue(static_cast<QObject *>(old.data())),              \
                     QVariant::fromValue(static_cast<QObject *>(v.data())));                      \
    }                                                                                             \
    void set_##name##Object(Type *v) { set_##name(ValueObject::sharedFrom(v)); }                  \
                                                                                                  \
private:                                                                                          \
    QSharedPointer<Type> m_##name;                                                                \
                                                                                                  \
public:

// A list of records of one element type. The setter takes a list, a plain array
// or absent; anything else is refused with "value of <name> must be a collection".
#define KV_LIST(Type, name)                                                                       \
    Q_PROPERTY(QVariant name READ name##Variant WRITE assign_##name NOTIFY changed)        \
public:                                                                                           \
    ValueObjectListRef name() const { return m_##name; }                                          \
    QVariant name##Variant() const                                                                \
    {                                                                                             \
        return m_##name ? QVariant::fromValue(static_cast<QObject *>(m_##name.data())) : QVariant(); \
    }                                                                                             \
    void set_##name(const ValueObjectListRef &v) { assignList(#name, m_##name, v); }              \
    bool assign_##name(const QVariant &v)                                                         \
    {                                                                                             \
        return assignList(#name, m_##name, &Type::staticMetaObject, v);                           \
    }                                                                                             \
    Q_INVOKABLE Type *name##__element() const { return nullptr; }                                 \
                                                                                                  \
private:                                                                                          \
    ValueObjectListRef m_##name;                                                                  \
                                                                                                  \
public:

// A text field whose setter also runs a derivation of the record, after the
// change rule and whether or not the text changed.
#define KV_TEXT_THEN(name, derive)                                                                \
    Q_PROPERTY(QString name READ name WRITE set_##name NOTIFY changed)                            \
public:                                                                                           \
    QString name() const { return m_##name; }                                                     \
    void set_##name(const QString &v)                                                             \
    {                                                                                             \
        if (!textEquals(m_##name, v)) {                                                           \
            const QString old = m_##name;                                                         \
            m_##name = v;                                                                         \
            notifyChange(#name, old, v);                                                          \
        }                                                                                         \
        derive();                                                                                 \
    }                                                                                             \
                                                                                                  \
private:                                                                                          \
    QString m_##name;                                                                             \
                                                                                                  \
public:

// Members the client keeps beside the server's fields. They follow the same
// change rule but are no JSON keys: STORED false keeps them out of the type
// description, hence out of decoding and of the required checks.
#define KV_CLIENT_INT(name)                                                                       \
    Q_PROPERTY(int name READ name WRITE set_##name NOTIFY changed STORED false)                   \
public:                                                                                           \
    int name() const { return m_##name; }                                                         \
    void set_##name(int v)                                                                        \
    {                                                                                             \
        if (m_##name == v)                                                                        \
            return;                                                                               \
        const int old = m_##name;                                                                 \
        m_##name = v;                                                                             \
        notifyChange(#name, old, v);                                                              \
    }                                                                                             \
                                                                                                  \
private:                                                                                          \
    int m_##name = 0;                                                                             \
                                                                                                  \
public:

#define KV_CLIENT_TEXT(name)                                                                      \
    Q_PROPERTY(QString name READ name WRITE set_##name NOTIFY changed STORED false)               \
public:                                                                                           \
    QString name() const { return m_##name; }                                                     \
    void set_##name(const QString &v)                                                             \
    {                                                                                             \
        if (textEquals(m_##name, v))                                                              \
            return;                                                                               \
        const QString old = m_##name;                                                             \
        m_##name = v;                                                                             \
        notifyChange(#name, old, v);                                                              \
    }                                                                                             \
                                                                                                  \
private:                                                                                          \
    QString m_##name;                                                                             \
                                                                                                  \
public:

// A client member whose setting is announced to no listener of the record. Its
// own NOTIFY signal only lets a QML binding on it refresh.
#define KV_CLIENT_TEXT_SILENT(name)                                                               \
    Q_PROPERTY(QString name READ name WRITE set_##name NOTIFY name##Changed STORED false)         \
public:                                                                                           \
    QString name() const { return m_##name; }                                                     \
    void set_##name(const QString &v)                                                             \
    {                                                                                             \
        if (textEquals(m_##name, v))                                                              \
            return;                                                                               \
        m_##name = v;                                                                             \
        Q_EMIT name##Changed();                                                                   \
    }                                                                                             \
Q_SIGNALS:                                                                                        \
    void name##Changed();                                                                         \
                                                                                                  \
private:                                                                                          \
    QString m_##name;                                                                             \
                                                                                                  \
public:

// The constructor every record type declares, invokable so the decoder can
// create a record of any type from its meta-object.
#define KV_RECORD_TYPE(Type)                                                                      \
public:                                                                                           \
    Q_INVOKABLE explicit Type(QObject *parent = nullptr)                                          \
        : ValueObject(parent)                                                                     \
    {                                                                                             \
    }                                                                                             \
                                                                                                  \
private:
