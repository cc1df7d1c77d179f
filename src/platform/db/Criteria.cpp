/*
 * Compiles a record set's criteria and order texts into predicate trees and row orders, checked
 * against the set's fields once. `tokenize` turns the text into tokens ending in an End token.
 * `Parser` descends by precedence (`criteria` for Or, `term` for And, `factor` for parentheses,
 * `comparison` for one test), building `Leaf` tests joined by `Junction` nodes, each `Leaf`
 * holding its literal already converted to the field's class. `evaluateAll` runs the tree through
 * `batch` chunk by chunk, while `parseSort` reads the order text and `sortRows` extracts each key
 * column once before a stable sort of row numbers.
 */
#include "platform/db/Criteria.h"

#include "platform/vb/Error.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace db::detail {

// Walks the fields in order with compareText, so the first field matching the name wins and -1
// means none does.
int findField(QStringView name, const std::vector<FieldInfo>& fields)
{
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (compareText(fields[i].name, name) == 0)
            return int(i);
    return -1;
}

namespace {

// Every text the code cannot read ends here; being [[noreturn]], callers need no value after it.
[[noreturn]] void bad()
{
    throw vb::Error(vb::errBadArguments);
}

// ---- reading the text --------------------------------------------------------------------------

enum class Tok { End, Name, Bracketed, String, Number, Hash, Op, LParen, RParen, Comma };

// For Bracketed, Hash and String tokens the text is the content without its delimiters, and for
// String with doubled quotes already collapsed.
struct Token {
    Tok kind = Tok::End;
    QString text;
};

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// One pass over the text. The End token pushed at the end lets the parser peek without bounds
// checks. An unclosed bracket, quote or hash refuses the whole text.
std::vector<Token> tokenize(QStringView s)
{
    std::vector<Token> out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == u'(' || c == u')' || c == u',') {
            out.push_back({c == u'(' ? Tok::LParen : c == u')' ? Tok::RParen : Tok::Comma, QString(c)});
            ++i;
            continue;
        }
        // The name runs to the first ']', so a field name cannot hold ']'.
        if (c == u'[') {
            const qsizetype close = s.indexOf(u']', i + 1);
            if (close < 0)
                bad();
            out.push_back({Tok::Bracketed, s.mid(i + 1, close - i - 1).toString()});
            i = close + 1;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            // A quote inside the text is written twice.
            QString text;
            ++i;
            // Both quote characters open a text, each closed only by itself: 'O''Brien' gives
            // O'Brien, and "say 'hi'" keeps its single quotes.
            for (;;) {
                if (i >= n)
                    bad();
                if (s[i] == c) {
                    if (i + 1 < n && s[i + 1] == c) {
                        text += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += s[i++];
            }
            out.push_back({Tok::String, text});
            continue;
        }
        // The date text is kept raw here; setValue parses it once the field's class is known.
        if (c == u'#') {
            const qsizetype close = s.indexOf(u'#', i + 1);
            if (close < 0)
                bad();
            out.push_back({Tok::Hash, s.mid(i + 1, close - i - 1).toString()});
            i = close + 1;
            continue;
        }
        // '=' always stands alone, '<' may take '=' or '>', '>' may take '='. So "<>" and ">=" are
        // one token each, while "=<" becomes "=" then "<", and the second operator is then refused
        // as a value.
        if (c == u'<' || c == u'>' || c == u'=') {
            QString op(c);
            if (i + 1 < n && c != u'=' && (s[i + 1] == u'=' || (c == u'<' && s[i + 1] == u'>')))
                op += s[++i];
            ++i;
            out.push_back({Tok::Op, op});
            continue;
        }
        // A sign joins a number only right after an operator: in "x > -5" it gives the Number
        // "-5"; anywhere else '-' or '+' reaches bad().
        const bool afterOp = !out.empty() && out.back().kind == Tok::Op;
        const bool signedNumber = (c == u'-' || c == u'+') && afterOp && i + 1 < n &&
                                  (s[i + 1].isDigit() || s[i + 1] == u'.' || s[i + 1] == u'$');
        if (c.isDigit() || c == u'.' || c == u'$' || signedNumber) {
            QString num;
            if (signedNumber)
                num += s[i++];
            // The '$' is skipped, not kept, so "-$5" yields the Number "-5".
            if (i < n && s[i] == u'$') // money amounts may carry the sign
                ++i;
            // One exponent is taken, only when a digit or sign follows the 'e': "1e5" and "2E-3"
            // are numbers, while "1e" stops at the 'e' and is then refused.
            bool exp = false;
            while (i < n) {
                const QChar d = s[i];
                if (d.isDigit() || d == u'.') {
                    num += d;
                } else if ((d == u'e' || d == u'E') && !exp && i + 1 < n &&
                           (s[i + 1].isDigit() || s[i + 1] == u'-' || s[i + 1] == u'+')) {
                    exp = true;
                    num += d;
                    num += s[++i];
                } else {
                    break;
                }
                ++i;
            }
            // A number running into a name character, as "12abc", is refused rather than split
            // into two tokens.
            if (i < n && isNameChar(s[i]))
                bad();
            out.push_back({Tok::Number, num});
            continue;
        }
        // Keywords (and, or, like, is, not, null, true, false) come out as plain names; the parser
        // tells them apart.
        if (isNameStart(c)) {
            const qsizetype start = i;
            while (i < n && isNameChar(s[i]))
                ++i;
            out.push_back({Tok::Name, s.mid(start, i - start).toString()});
            continue;
        }
        // Any other character, such as '!' or '&', refuses the text.
        bad();
    }
    out.push_back({Tok::End, {}});
    return out;
}

// ---- compiled conditions -----------------------------------------------------------------------

enum class Op { Eq, Ne, Lt, Gt, Le, Ge, Like, IsNull, IsNotNull };
// The family a comparison runs in, chosen from the field's type and storage.
enum class Class { Number, Text, Date, Bool };
// The four pattern shapes setPattern accepts.
enum class LikeMode { Exact, Prefix, Contains, Any };

// The field's type number decides first; a number not listed falls back to the column's storage
// kind, where whatever is not numeric, boolean or a date compares as text.
Class classOf(int adoType, Kind kind)
{
    switch (adoType) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 14:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 131:
    case 139:
        return Class::Number;
    case 11:
        return Class::Bool;
    case 7:
    case 133:
    case 134:
    case 135:
        return Class::Date;
    case 8:
    case 129:
    case 130:
    case 200:
    case 201:
    case 202:
    case 203:
        return Class::Text;
    default:
        break;
    }
    switch (kind) {
    case Kind::Int32:
    case Kind::Int64:
    case Kind::Double:
        return Class::Number;
    case Kind::Bool:
        return Class::Bool;
    case Kind::Date:
    case Kind::DateTime:
        return Class::Date;
    default:
        return Class::Text;
    }
}

// Like and the Null tests fall to false here; callers deal with them before calling.
template <typename T> bool compare(Op op, T a, T b)
{
    switch (op) {
    case Op::Eq:
        return a == b;
    case Op::Ne:
        return a != b;
    case Op::Lt:
        return a < b;
    case Op::Gt:
        return a > b;
    case Op::Le:
        return a <= b;
    case Op::Ge:
        return a >= b;
    default:
        return false;
    }
}

// Each stored value is converted to the literal's type before the test, so Int32 and Int64 chunks
// compare as doubles. All n bytes get 0 or 1; Nulls are not looked at here.
template <typename T, typename L>
void compareChunk(const T* p, std::size_t n, Op op, L lit, std::uint8_t* out)
{
    switch (op) {
    case Op::Eq:
        for (std::size_t i = 0; i < n; ++i)
            out[i] = L(p[i]) == lit;
        break;
    case Op::Ne:
        for (std::size_t i = 0; i < n; ++i)
            out[i] = L(p[i]) != lit;
        break;
    case Op::Lt:
        for (std::size_t i = 0; i < n; ++i)
            out[i] = L(p[i]) < lit;
        break;
    case Op::Gt:
        for (std::size_t i = 0; i < n; ++i)
            out[i] = L(p[i]) > lit;
        break;
    case Op::Le:
        for (std::size_t i = 0; i < n; ++i)
            out[i] = L(p[i]) <= lit;
        break;
    case Op::Ge:
        for (std::size_t i = 0; i < n; ++i)
            out[i] = L(p[i]) >= lit;
        break;
    default:
        std::fill(out, out + n, 0);
        break;
    }
}

// Half away from zero on the decimal value written, as Format does: 99.995 to two places is 100.00
// although the double below it is 99.99499...
double roundTo(double x, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double s = x * scale;
    const double f = std::floor(s);
    double r;
    // A product within 1e-9 (relative) of an exact half goes away from zero: 99.995 × 100 is
    // 9999.4999…, floor 9999, so it counts as the half and gives 10000, that is 100.00. For -2.5
    // the floor -3 is taken. Other values go to std::round.
    if (std::abs(s - f - 0.5) <= 1e-9 * std::max(1.0, std::abs(s)))
        r = s >= 0 ? f + 1 : f;
    else
        r = std::round(s);
    return r / scale;
}

// One test of a column against a literal. Only the literal field that matches cls is set.
// `columns` points to the vector given to compileCriteria, which must outlive the predicate.
class Leaf final : public Predicate {
public:
    const std::vector<Column>* columns = nullptr;
    std::size_t col = 0;
    Op op = Op::Eq;
    Class cls = Class::Text;
    // -1 means no rounding; set when ccur or format wraps the operand.
    int decimals = -1; // ccur/format rounding of a money amount
    double number = 0;
    qint64 stamp = 0;
    bool flag = false;
    QString text;
    LikeMode like = LikeMode::Exact;

    const Column& column() const { return (*columns)[col]; }

    // A Null fails every test but the Null tests, and a value the column cannot read in the leaf's
    // class fails too, so it passes neither "=" nor "<>".
    bool row(std::size_t r) const override
    {
        const Column& c = column();
        const bool null = c.isNull(r);
        if (op == Op::IsNull)
            return null;
        if (op == Op::IsNotNull)
            return !null;
        if (null)
            return false;
        switch (cls) {
        case Class::Number: {
            double x;
            if (!c.numberAt(r, x))
                return false;
            if (decimals >= 0)
                x = roundTo(x, decimals);
            return compare(op, x, number);
        }
        case Class::Date: {
            qint64 x;
            return c.stampAt(r, x) && compare(op, x, stamp);
        }
        case Class::Bool: {
            bool x;
            // Booleans compare as 0 and 1, so "<" and ">" also work, with False before True.
            return c.boolAt(r, x) && compare(op, int(x), int(flag));
        }
        case Class::Text: {
            QString scratch;
            return matchText(c.textAt(r, scratch));
        }
        }
        return false;
    }

    // Like uses the mode from setPattern. Other operators compare compareText's three-way result
    // with 0, so "name < 'M'" passes texts sorting before M without regard to case.
    bool matchText(QStringView s) const
    {
        if (op == Op::Like) {
            switch (like) {
            case LikeMode::Exact:
                return compareText(s, text) == 0;
            case LikeMode::Prefix:
                return startsWithText(s, text);
            case LikeMode::Contains:
                return containsText(s, text);
            case LikeMode::Any:
                return true;
            }
        }
        return compare(op, compareText(s, text), 0);
    }

    // The chunk index and offset locate `first` in the stored chunks; the rows must lie in one
    // chunk so the pointer plus count stays inside it. Typed loops serve unrounded numbers over
    // Int32, Int64 and Double storage, dates over date storage, and texts over text storage. Null
    // tests, rounded amounts and mixed storage go row by row through row(), which handles Nulls
    // itself and so returns early.
    void batch(std::size_t first, std::size_t count, std::uint8_t* out) const override
    {
        const Column& c = column();
        const std::size_t chunk = first >> kChunkShift;
        const std::size_t offset = first & kChunkMask;
        bool done = false;
        if (op != Op::IsNull && op != Op::IsNotNull) {
            if (cls == Class::Number && decimals < 0) {
                if (c.kind() == Kind::Int32) {
                    compareChunk(c.i32Chunk(chunk) + offset, count, op, number, out);
                    done = true;
                } else if (c.kind() == Kind::Int64) {
                    compareChunk(c.i64Chunk(chunk) + offset, count, op, number, out);
                    done = true;
                } else if (c.kind() == Kind::Double) {
                    compareChunk(c.f64Chunk(chunk) + offset, count, op, number, out);
                    done = true;
                }
            } else if (cls == Class::Date && (c.kind() == Kind::Date || c.kind() == Kind::DateTime)) {
                compareChunk(c.i64Chunk(chunk) + offset, count, op, stamp, out);
                done = true;
            } else if (cls == Class::Text && c.kind() == Kind::Text) {
                const TextChunks& t = c.texts();
                for (std::size_t i = 0; i < count; ++i)
                    out[i] = matchText(t.at(first + i));
                done = true;
            }
        }
        if (!done) {
            for (std::size_t i = 0; i < count; ++i)
                out[i] = row(first + i);
            return;
        }
        // The typed loops ignored Nulls, so Null rows are cleared afterwards to keep the rule that
        // a Null fails every comparison.
        if (c.hasNulls())
            for (std::size_t i = 0; i < count; ++i)
                if (c.isNull(first + i))
                    out[i] = 0;
    }
};

// An And or Or of two predicates. row() short-circuits; batch evaluates both sides in full and
// combines the 0/1 bytes.
class Junction final : public Predicate {
public:
    Junction(bool isAnd, std::unique_ptr<Predicate> l, std::unique_ptr<Predicate> r)
        : and_(isAnd), left_(std::move(l)), right_(std::move(r))
    {
    }
    bool row(std::size_t r) const override
    {
        return and_ ? left_->row(r) && right_->row(r) : left_->row(r) || right_->row(r);
    }
    void batch(std::size_t first, std::size_t count, std::uint8_t* out) const override
    {
        left_->batch(first, count, out);
        std::vector<std::uint8_t> other(count);
        right_->batch(first, count, other.data());
        if (and_)
            for (std::size_t i = 0; i < count; ++i)
                out[i] &= other[i];
        else
            for (std::size_t i = 0; i < count; ++i)
                out[i] |= other[i];
    }

private:
    bool and_;
    std::unique_ptr<Predicate> left_, right_;
};

// ---- the parser --------------------------------------------------------------------------------

class Parser {
public:
    // Holds the tokens and a cursor into them; the field and column vectors are the caller's,
    // referenced rather than copied.
    Parser(std::vector<Token> toks, const std::vector<FieldInfo>& fields, const std::vector<Column>& columns)
        : toks_(std::move(toks)), fields_(fields), columns_(columns)
    {
    }

    // Or binds loosest: "a = 1 or b = 2 and c = 3" reads as a = 1 or (b = 2 and c = 3). A chain of
    // Or builds left-nested Junctions.
    std::unique_ptr<Predicate> criteria()
    {
        auto left = term();
        while (keyword("or")) {
            ++at_;
            left = std::make_unique<Junction>(false, std::move(left), term());
        }
        return left;
    }

    // The operand fixes the column and the class first, so the literal that follows can be
    // converted to that class.
    std::unique_ptr<Predicate> comparison()
    {
        auto leaf = std::make_unique<Leaf>();
        leaf->columns = &columns_;
        operand(*leaf);
        const Token& t = peek();
        if (keyword("is")) {
            ++at_;
            bool negated = false;
            if (keyword("not")) {
                ++at_;
                negated = true;
            }
            if (!keyword("null"))
                bad();
            ++at_;
            leaf->op = negated ? Op::IsNotNull : Op::IsNull;
            return leaf;
        }
        // The pattern may be a quoted or a #..# text. Like always runs as text, even over a
        // numeric field or a ccur operand, and row() then takes the text path, where no rounding
        // is applied.
        if (keyword("like")) {
            ++at_;
            const Token& v = next();
            if (v.kind != Tok::String && v.kind != Tok::Hash)
                bad();
            leaf->op = Op::Like;
            setPattern(*leaf, v.text);
            leaf->cls = Class::Text;
            return leaf;
        }
        // Anything else after the operand, such as another name or the End token, is refused.
        if (t.kind != Tok::Op)
            bad();
        ++at_;
        // The tokenizer makes only these six operator texts, so the last branch is ">=".
        leaf->op = t.text == u"="    ? Op::Eq
                   : t.text == u"<>" ? Op::Ne
                   : t.text == u"<"  ? Op::Lt
                   : t.text == u">"  ? Op::Gt
                   : t.text == u"<=" ? Op::Le
                                     : Op::Ge;
        const Token& v = next();
        // The word Null matches without regard to case; after "<" or ">" it is refused.
        if (v.kind == Tok::Name && compareText(v.text, u"null") == 0) {
            // "= Null" and "<> Null" stand for Is Null and Is Not Null.
            if (leaf->op != Op::Eq && leaf->op != Op::Ne)
                bad();
            leaf->op = leaf->op == Op::Eq ? Op::IsNull : Op::IsNotNull;
            return leaf;
        }
        setValue(*leaf, v);
        return leaf;
    }

    // compileCriteria uses it to refuse tokens left over, as in "a = 1 b".
    bool atEnd() const { return toks_[at_].kind == Tok::End; }

private:
    const Token& peek() const { return toks_[at_]; }
    // Never moves past End, so reads beyond the text keep returning End and the caller's kind
    // check refuses it.
    const Token& next()
    {
        const Token& t = toks_[at_];
        if (t.kind != Tok::End)
            ++at_;
        return t;
    }
    bool keyword(const char* word) const
    {
        const Token& t = peek();
        return t.kind == Tok::Name && keyword0(t.text, word);
    }

    // And binds tighter than Or; a chain builds left-nested Junctions.
    std::unique_ptr<Predicate> term()
    {
        auto left = factor();
        while (keyword("and")) {
            ++at_;
            left = std::make_unique<Junction>(true, std::move(left), factor());
        }
        return left;
    }

    // A parenthesis restarts at the loosest level; a missing ')' refuses the text.
    std::unique_ptr<Predicate> factor()
    {
        if (peek().kind == Tok::LParen) {
            ++at_;
            auto inner = criteria();
            if (next().kind != Tok::RParen)
                bad();
            return inner;
        }
        return comparison();
    }

    // Name, [Name], ccur(operand) or format(operand, 'pattern').
    void operand(Leaf& leaf)
    {
        const Token& t = next();
        // A name directly followed by '(' is a call, and only ccur and format are known. The inner
        // operand is read first, so it sets the column and class before the wrapper sets the
        // rounding.
        if (t.kind == Tok::Name && peek().kind == Tok::LParen) {
            const bool isCcur = compareText(t.text, u"ccur") == 0;
            const bool isFormat = compareText(t.text, u"format") == 0;
            if (!isCcur && !isFormat)
                bad();
            ++at_;
            operand(leaf);
            int decimals = 4; // a money amount keeps four decimals
            if (isFormat) {
                if (next().kind != Tok::Comma)
                    bad();
                const Token& pattern = next();
                if (pattern.kind != Tok::String)
                    bad();
                const qsizetype dot = pattern.text.indexOf(u'.');
                // Decimals are the characters after the first dot of the pattern: '0.00' gives 2,
                // '#,##0' gives 0.
                decimals = dot < 0 ? 0 : int(pattern.text.size() - dot - 1);
            }
            if (next().kind != Tok::RParen)
                bad();
            // Nested wrappers keep the fewest decimals: in ccur(format(x, '0.00')) format sets 2
            // first, then ccur's 4 gives min(2, 4) = 2. Either way the class becomes Number.
            leaf.decimals = leaf.decimals < 0 ? decimals : std::min(leaf.decimals, decimals);
            leaf.cls = Class::Number;
            return;
        }
        if (t.kind != Tok::Name && t.kind != Tok::Bracketed)
            bad();
        // A keyword cannot be a bare field name, but brackets allow it: [and] names a field.
        if (t.kind == Tok::Name)
            for (const char* kw : {"and", "or", "like", "is", "not", "null", "true", "false"})
                if (keyword0(t.text, kw))
                    bad();
        // An unknown field raises a different error from an unreadable text.
        const int f = findField(t.text, fields_);
        if (f < 0)
            throw vb::Error(vb::errItemNotFound);
        leaf.col = std::size_t(f);
        if (leaf.decimals < 0)
            leaf.cls = classOf(fields_[std::size_t(f)].type, columns_[std::size_t(f)].kind());
    }

    static bool keyword0(const QString& text, const char* word)
    {
        return compareText(text, QString::fromLatin1(word)) == 0;
    }

    // Wildcards '%' or '*' are stripped from both ends: 'abc%' is a prefix, '%abc%' a containment,
    // '%' or '**' matches any text, 'abc' is exact. '%abc' (a suffix) and 'a%c' are refused. '' is
    // exact and matches only an empty text.
    static void setPattern(Leaf& leaf, const QString& pattern)
    {
        auto wild = [](QChar c) { return c == u'%' || c == u'*'; };
        qsizetype b = 0, e = pattern.size();
        while (b < e && wild(pattern[b]))
            ++b;
        const bool leading = b > 0;
        while (e > b && wild(pattern[e - 1]))
            --e;
        const bool trailing = e < pattern.size();
        const QString core = pattern.mid(b, e - b);
        if (core.contains(u'%') || core.contains(u'*'))
            bad(); // wildcards only at the end, or at both ends
        if (core.isEmpty() && (leading || trailing))
            leaf.like = LikeMode::Any;
        else if (leading && !trailing)
            bad();
        else
            leaf.like = leading ? LikeMode::Contains : trailing ? LikeMode::Prefix : LikeMode::Exact;
        leaf.text = core;
    }

    // The value is converted once to the field's type; one that cannot be is refused.
    static void setValue(Leaf& leaf, const Token& v)
    {
        // A bare name other than True or False is refused, so one field cannot be compared with
        // another.
        const bool isBoolWord =
            v.kind == Tok::Name && (keyword0(v.text, "true") || keyword0(v.text, "false"));
        if (v.kind == Tok::Name && !isBoolWord)
            bad();
        const bool boolValue = isBoolWord && keyword0(v.text, "true");
        switch (leaf.cls) {
        case Class::Number: {
            bool ok = true;
            if (v.kind == Tok::Number || v.kind == Tok::String) {
                QString t = v.text.trimmed();
                if (t.startsWith(u'$'))
                    t.remove(0, 1);
                leaf.number = t.toDouble(&ok);
            } else if (isBoolWord) {
                leaf.number = boolValue ? -1 : 0;
            } else {
                ok = false;
            }
            if (!ok)
                bad();
            return;
        }
        // A number keeps the text it was written with, so "code = 012" compares with the text
        // "012".
        case Class::Text:
            if (v.kind == Tok::Number || v.kind == Tok::String || v.kind == Tok::Hash)
                leaf.text = v.text;
            else if (isBoolWord)
                leaf.text = boolValue ? QStringLiteral("True") : QStringLiteral("False");
            else
                bad();
            return;
        // Both #..# and quoted dates go through parseDateText; a text it cannot read is refused.
        case Class::Date:
            if ((v.kind != Tok::Hash && v.kind != Tok::String) || !parseDateText(v.text, leaf.stamp))
                bad();
            return;
        case Class::Bool: {
            if (isBoolWord) {
                leaf.flag = boolValue;
                return;
            }
            if (v.kind == Tok::Number) {
                bool ok = false;
                const double x = v.text.toDouble(&ok);
                if (!ok)
                    bad();
                leaf.flag = x != 0;
                return;
            }
            // Besides the English and Spanish words, only "-1" and "1" are true and only "0" is
            // false; other texts are refused.
            if (v.kind == Tok::String) {
                const QString t = v.text.trimmed();
                if (keyword0(t, "true") || keyword0(t, "verdadero") || t == u"-1" || t == u"1")
                    leaf.flag = true;
                else if (keyword0(t, "false") || keyword0(t, "falso") || t == u"0")
                    leaf.flag = false;
                else
                    bad();
                return;
            }
            bad();
        }
        }
    }

    std::vector<Token> toks_;
    std::size_t at_ = 0;
    // Leaves keep the address of the vector `columns_` refers to, so that vector must outlive the
    // compiled tree.
    const std::vector<FieldInfo>& fields_;
    const std::vector<Column>& columns_;
};

} // namespace

// Blank text is refused. With `single`, only one comparison is read, so And, Or or a leading
// parenthesis leave tokens or fail the operand and are refused.
std::unique_ptr<Predicate> compileCriteria(QStringView text, const std::vector<FieldInfo>& fields,
                                           const std::vector<Column>& columns, bool single)
{
    if (text.trimmed().isEmpty())
        bad();
    Parser p(tokenize(text), fields, columns);
    auto result = single ? p.comparison() : p.criteria();
    if (!p.atEnd())
        bad();
    return result;
}

// Each call starts at a multiple of kChunkRows and covers at most kChunkRows rows, which keeps
// every batch inside one chunk: if kChunkRows were 4, 10 rows would go as 0-3, 4-7 and 8-9. No
// rows give an empty vector.
std::vector<std::uint8_t> evaluateAll(const Predicate& p, std::size_t rowCount)
{
    std::vector<std::uint8_t> out(rowCount);
    for (std::size_t first = 0; first < rowCount; first += kChunkRows)
        p.batch(first, std::min(kChunkRows, rowCount - first), out.data() + first);
    return out;
}

// ---- order -------------------------------------------------------------------------------------

std::vector<SortKey> parseSort(QStringView text, const std::vector<FieldInfo>& fields)
{
    // Items are split at commas; an empty item, as in "a,,b" or a trailing comma in "a,", refuses
    // the text.
    std::vector<SortKey> keys;
    if (text.trimmed().isEmpty())
        return keys;
    qsizetype i = 0;
    const qsizetype n = text.size();
    for (;;) {
        while (i < n && text[i].isSpace())
            ++i;
        QString name;
        QString rest;
        // The brackets allow blanks and commas in a name, so "[a, b] desc" is one key; what
        // follows ']' up to the next comma must be empty, ASC or DESC.
        if (i < n && text[i] == u'[') {
            const qsizetype close = text.indexOf(u']', i + 1);
            if (close < 0)
                bad();
            name = text.mid(i + 1, close - i - 1).toString();
            i = close + 1;
            const qsizetype comma = text.indexOf(u',', i);
            rest = text.mid(i, (comma < 0 ? n : comma) - i).trimmed().toString();
            i = comma < 0 ? n : comma;
        } else {
            // A name with blanks needs brackets: a bare item is a name and at most a direction.
            const qsizetype comma = text.indexOf(u',', i);
            // Words split at spaces only, so a tab stays inside a word and the field is then not
            // found.
            const QStringList words =
                text.mid(i, (comma < 0 ? n : comma) - i).toString().split(u' ', Qt::SkipEmptyParts);
            i = comma < 0 ? n : comma;
            if (words.size() > 2)
                bad();
            if (!words.isEmpty())
                name = words[0];
            if (words.size() == 2)
                rest = words[1];
        }
        if (name.isEmpty())
            bad();
        SortKey key;
        // The direction matches without regard to case; any other word refuses the text. The same
        // field may appear more than once.
        if (compareText(rest, u"desc") == 0)
            key.descending = true;
        else if (!rest.isEmpty() && compareText(rest, u"asc") != 0)
            bad();
        key.field = findField(name, fields);
        if (key.field < 0)
            throw vb::Error(vb::errItemNotFound);
        keys.push_back(key);
        if (i >= n)
            break;
        ++i; // the comma
    }
    return keys;
}

namespace {

// One sort key's column read once into flat arrays, so comparisons do no conversion. Only the
// array for `cls` is filled; `text` views point either into the column's own texts or into
// `owned`, which must live as long as they do.
struct KeyData {
    Class cls = Class::Text;
    bool descending = false;
    std::vector<std::uint8_t> null;
    std::vector<double> number; // numbers and booleans
    std::vector<qint64> stamp;
    std::vector<QStringView> text;
    std::vector<QString> owned; // texts of columns not stored as text
};

// Null flags are read first and decide which rows are converted; Booleans go into `number` as 0
// and 1, so False sorts before True.
KeyData extract(const SortKey& k, const FieldInfo& f, const Column& c, std::size_t n)
{
    KeyData d;
    d.cls = classOf(f.type, c.kind());
    d.descending = k.descending;
    d.null.resize(n);
    for (std::size_t r = 0; r < n; ++r)
        d.null[r] = c.isNull(r);
    switch (d.cls) {
    case Class::Number:
    case Class::Bool:
        d.number.resize(n);
        for (std::size_t r = 0; r < n; ++r) {
            if (d.null[r])
                continue;
            bool ok;
            if (d.cls == Class::Bool) {
                bool b = false;
                ok = c.boolAt(r, b);
                d.number[r] = b;
            } else {
                ok = c.numberAt(r, d.number[r]);
            }
            if (!ok)
                d.null[r] = 1; // unreadable values sort with the Nulls
        }
        break;
    case Class::Date:
        d.stamp.resize(n);
        for (std::size_t r = 0; r < n; ++r)
            if (!d.null[r] && !c.stampAt(r, d.stamp[r]))
                d.null[r] = 1;
        break;
    case Class::Text:
        d.text.resize(n);
        if (c.kind() == Kind::Text) {
            for (std::size_t r = 0; r < n; ++r)
                d.text[r] = c.texts().at(r);
        } else {
            d.owned.resize(n);
            for (std::size_t r = 0; r < n; ++r)
                if (!d.null[r])
                    d.owned[r] = c.get(r).toString();
            for (std::size_t r = 0; r < n; ++r)
                d.text[r] = d.owned[r];
        }
        break;
    }
    return d;
}

} // namespace

// Sorts row numbers 0 to rowCount - 1 with stable_sort, so rows equal on every key keep storage
// order. Keys are tried in turn and the first difference decides.
std::vector<int> sortRows(const std::vector<SortKey>& keys, const std::vector<FieldInfo>& fields,
                          const std::vector<Column>& columns, std::size_t rowCount)
{
    std::vector<KeyData> data;
    data.reserve(keys.size());
    for (const SortKey& k : keys)
        data.push_back(extract(k, fields[std::size_t(k.field)], columns[std::size_t(k.field)], rowCount));
    std::vector<int> order(rowCount);
    for (std::size_t r = 0; r < rowCount; ++r)
        order[r] = int(r);
    auto less = [&data](int a, int b) {
        for (const KeyData& k : data) {
            const bool na = k.null[std::size_t(a)], nb = k.null[std::size_t(b)];
            int c;
            if (na || nb) {
                // Null sorts before any value ascending, and after every value descending since
                // the direction flips c; two Nulls tie and leave it to the next key.
                c = na == nb ? 0 : (na ? -1 : 1); // Null first ascending
            } else {
                switch (k.cls) {
                case Class::Number:
                case Class::Bool: {
                    const double x = k.number[std::size_t(a)], y = k.number[std::size_t(b)];
                    c = x < y ? -1 : (x > y ? 1 : 0);
                    break;
                }
                case Class::Date: {
                    const qint64 x = k.stamp[std::size_t(a)], y = k.stamp[std::size_t(b)];
                    c = x < y ? -1 : (x > y ? 1 : 0);
                    break;
                }
                default:
                    c = compareText(k.text[std::size_t(a)], k.text[std::size_t(b)]);
                    break;
                }
            }
            if (c != 0)
                return k.descending ? c > 0 : c < 0;
        }
        return false;
    };
    std::stable_sort(order.begin(), order.end(), less);
    return order;
}

} // namespace db::detail
