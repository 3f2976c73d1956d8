/*
 * Turns the text of a promotion feed into a record, or into a reason why it does not fit. Both
 * Read functions parse the text, require an object at the top and walk it with a chain of Fields
 * calls, one for each key. Records hands the elements of an array to ReadItem or ReadUnit, which
 * run chains of their own. The first wrong value stops the reading, and all levels write to the
 * same error string, so the caller gets one reason with its full path. The result is built in a
 * local record and moved out last, so a failed read leaves the caller's record unchanged.
 */
#include "game/promo/AdMessage.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace wr {

namespace {

using json = nlohmann::json;

// Names the type that was found, for the reason text. A number written 3.0 is a fraction here,
// because the parser stores it as a float. The library's signed and unsigned integers share one
// name.
const char* TypeOf(const json& v) {
    switch (v.type()) {
        case json::value_t::object:
            return "an object";
        case json::value_t::array:
            return "an array";
        case json::value_t::string:
            return "a string";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::number_float:
            return "a fraction";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "an integer";
        default:
            return "null";
    }
}

/// Reads the fields of one JSON object by name; the first wrong value stops it with a reason.
class Fields {
public:
    // Keeps references to the object and the error string, so both must outlive the chain; the
    // path is a copy of its own.
    Fields(const json& obj, std::string path, std::string& error) : m_obj(obj), m_path(std::move(path)), m_error(error) {}
    bool ok() const { return m_ok; }

    // Like the other readers, it leaves the target alone when Find gives nothing, which is how an
    // absent key keeps its default, and it returns itself for chaining. The values 3.0, "3" and
    // true are all refused.
    Fields& Int(const char* key, int32_t& out) {
        if (const json* v = Find(key)) {
            if (!ReadInt(*v, out)) Fail(key, "an integer of 32 bits", *v);
        }
        return *this;
    }
    // Numbers are not converted: 0 or 1 in place of false or true is an error.
    Fields& Bool(const char* key, bool& out) {
        if (const json* v = Find(key)) {
            if (v->is_boolean())
                out = v->get<bool>();
            else
                Fail(key, "true or false", *v);
        }
        return *this;
    }
    Fields& Str(const char* key, std::string& out) {
        if (const json* v = Find(key)) {
            if (v->is_string())
                out = v->get_ref<const std::string&>();
            else
                Fail(key, "a string", *v);
        }
        return *this;
    }
    // The target is filled element by element, so a bad element leaves it partly filled; Read then
    // drops the whole record.
    Fields& IntList(const char* key, std::vector<int32_t>& out) {
        const json* v = Find(key);
        if (!v) return *this;
        if (!v->is_array()) return Fail(key, "an array of integers", *v);
        out.clear();
        out.reserve(v->size());
        for (size_t i = 0; i < v->size(); ++i) {
            int32_t n = 0;
            // A null element is an error, unlike a null under a key. The index becomes part of the
            // path: a string as the third element gives "AdConfig.json.PosterList[2]: expected an
            // integer of 32 bits, found a string".
            if (!ReadInt((*v)[i], n))
                return Fail(std::string(key) + "[" + std::to_string(i) + "]", "an integer of 32 bits", (*v)[i]);
            out.push_back(n);
        }
        return *this;
    }
    Fields& Colour(const char* key, Rgba& out) {
        const json* v = Find(key);
        if (!v) return *this;
        if (!v->is_object()) return Fail(key, "an object of r, g, b, a", *v);
        // Starting from zeros makes a missing channel 0, alpha included, so {"r": 255} reads as
        // 255, 0, 0, 0. The target is assigned only after all four channels have passed.
        Rgba c;
        uint8_t* channels[] = {&c.r, &c.g, &c.b, &c.a};
        const char* names[] = {"r", "g", "b", "a"};
        for (int i = 0; i < 4; ++i) {
            auto it = v->find(names[i]);
            if (it == v->end() || it->is_null()) continue;
            int32_t n = 0;
            // The range is checked before the cast to 8 bits, which would turn 256 into 0.
            if (!ReadInt(*it, n) || n < 0 || n > 255)
                return Fail(std::string(key) + "." + names[i], "an integer from 0 to 255", *it);
            *channels[i] = static_cast<uint8_t>(n);
        }
        out = c;
        return *this;
    }
    // Reads an array of objects through readOne, which gets the element, its path, a new record
    // and the shared error string, and must write the reason itself before it returns false. The
    // path lets a nested reason read like "AdConfig.json.ADItemMessages[1].AppID: expected ...".
    template <class T, class ReadOne>
    Fields& Records(const char* key, std::vector<T>& out, ReadOne readOne) {
        const json* v = Find(key);
        if (!v) return *this;
        if (!v->is_array()) return Fail(key, "an array of objects", *v);
        out.clear();
        out.reserve(v->size());
        for (size_t i = 0; i < v->size(); ++i) {
            const std::string at = m_path + "." + key + "[" + std::to_string(i) + "]";
            if (!(*v)[i].is_object()) {
                m_ok = false;
                // Written directly and not through Fail, because the path here already begins with
                // m_path and Fail would add it a second time.
                m_error = at + ": expected an object, found " + TypeOf((*v)[i]);
                return *this;
            }
            T record;
            // readOne has already stored the deeper reason, so only the flag is set here.
            if (!readOne((*v)[i], at, record, m_error)) {
                m_ok = false;
                return *this;
            }
            out.push_back(std::move(record));
        }
        return *this;
    }

private:
    // This is where a chain stops: after a failure each lookup answers null, so later calls do
    // nothing and the first reason stays. Callers cannot tell a null value from an absent key.
    const json* Find(const char* key) const {
        if (!m_ok) return nullptr;
        auto it = m_obj.find(key);
        if (it == m_obj.end() || it->is_null()) return nullptr;
        return &*it;
    }
    static bool ReadInt(const json& v, int32_t& out) {
        // Unsigned values are tested first because is_number_integer is true for them too, and
        // reading 18446744073709551615 as int64 would give -1. So 2147483647 passes and 2147483648
        // does not.
        if (v.is_number_unsigned()) {
            const auto u = v.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
            out = static_cast<int32_t>(u);
            return true;
        }
        if (!v.is_number_integer()) return false;
        const auto n = v.get<int64_t>();
        // Parsed numbers that reach this line are negative, and -2147483648 is the lowest that
        // passes.
        if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) return false;
        out = static_cast<int32_t>(n);
        return true;
    }
    // Returns the object itself, so a reader can record the reason and leave in one statement.
    Fields& Fail(const std::string& key, const char* expected, const json& found) {
        m_ok = false;
        m_error = m_path + "." + key + ": expected " + expected + ", found " + TypeOf(found);
        return *this;
    }

    const json& m_obj;
    std::string m_path;
    // Shared with the caller and the nested readers, and written only on failure.
    std::string& m_error;
    bool m_ok = true;
};

// The element must be an object, which Records has checked. The temporary Fields lives until the
// end of the full expression, so the chain can pass references to it and ok() is taken before it
// goes.
bool ReadItem(const json& j, const std::string& path, AdItemMessage& m, std::string& error) {
    return Fields(j, path, error)
        .Int("AppID", m.AppID)
        .Int("SortID", m.SortID)
        .Int("Version", m.Version)
        .Bool("RandomAd", m.RandomAd)
        .Bool("RandomAdPoster", m.RandomAdPoster)
        .Str("IconChineseName", m.IconChineseName)
        .Str("IconEnglishName", m.IconEnglishName)
        .Str("AppleAdd", m.AppleAdd)
        .Str("GoogleAdd", m.GoogleAdd)
        .Str("AmazonAdd", m.AmazonAdd)
        .Str("HuaWeiAdd", m.HuaWeiAdd)
        .Str("OthersAdd", m.OthersAdd)
        .Str("TitleButtonTexNameEn", m.TitleButtonTexNameEn)
        .Str("TitleButtonTexNameCn", m.TitleButtonTexNameCn)
        .Str("BigAdTexName", m.BigAdTexName)
        .Str("IconAdTexName", m.IconAdTexName)
        .Int("BigAdTexHeightEn", m.BigAdTexHeightEn)
        .Int("BigAdTexHeightCn", m.BigAdTexHeightCn)
        .Int("IconAdTexHeightEn", m.IconAdTexHeightEn)
        .Int("IconAdTexHeightCn", m.IconAdTexHeightCn)
        .ok();
}

// Works as ReadItem does. Icon has no entry in the chain, so it is null after reading.
bool ReadUnit(const json& j, const std::string& path, AdUnitMessage& m, std::string& error) {
    return Fields(j, path, error)
        .Int("AppID", m.AppID)
        .Int("SortID", m.SortID)
        .Int("Version", m.Version)
        .Str("ChineseName", m.ChineseName)
        .Str("EnglishName", m.EnglishName)
        .Str("AppleAdd", m.AppleAdd)
        .Str("GoogleAdd", m.GoogleAdd)
        .Str("AmazonAdd", m.AmazonAdd)
        .Str("HuaWeiAdd", m.HuaWeiAdd)
        .Str("iconName", m.iconName)
        .IntList("AppleSmartAdList", m.AppleSmartAdList)
        .IntList("AppleFixedAdList", m.AppleFixedAdList)
        .IntList("GoogleSmartAdList", m.GoogleSmartAdList)
        .IntList("GoogleFixedAdList", m.GoogleFixedAdList)
        .IntList("AmazonSmartAdList", m.AmazonSmartAdList)
        .IntList("AmazonFixedAdList", m.AmazonFixedAdList)
        .IntList("HuaWeiSmartAdList", m.HuaWeiSmartAdList)
        .IntList("HuaWeiFixedAdList", m.HuaWeiFixedAdList)
        .ok();
}

/// Parses the text as one JSON object; false with a reason otherwise.
bool ParseObject(std::string_view text, std::string_view what, json& out, std::string& error) {
    // With exceptions off, a syntax error comes back as a discarded value. It has to be tested
    // before is_object, or broken text would be reported as a wrong type.
    out = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (out.is_discarded()) {
        error = std::string(what) + ": not JSON";
        return false;
    }
    if (!out.is_object()) {
        error = std::string(what) + ": expected an object at the top, found " + TypeOf(out);
        return false;
    }
    return true;
}

}  // namespace

bool AdMessage::Read(std::string_view text, AdMessage& out, std::string& error, std::string_view what) {
    // Must live as long as the chain below, which reads from it by reference.
    json j;
    if (!ParseObject(text, what, j, error)) return false;
    // A new record, so keys absent from this text get their defaults and not values left from an
    // earlier read.
    AdMessage m;
    // The name passed in starts the path of each reason; AdButton passes the request's URL, so its
    // log shows which address sent the bad value.
    const bool ok = Fields(j, std::string(what), error)
                        .Int("Type", m.Type)
                        .Colour("BGColor", m.BGColor)
                        .Int("PosterNum", m.PosterNum)
                        .Int("AppMaxNum", m.AppMaxNum)
                        .Int("GoogleMaxNum", m.GoogleMaxNum)
                        .Int("AmazonMaxNum", m.AmazonMaxNum)
                        .Int("HuaWeiMaxNum", m.HuaWeiMaxNum)
                        .Int("OthersMaxNum", m.OthersMaxNum)
                        .IntList("PosterList", m.PosterList)
                        .IntList("GoogleList", m.GoogleList)
                        .IntList("AppleList", m.AppleList)
                        .IntList("AmazonList", m.AmazonList)
                        .IntList("HuaWeiList", m.HuaWeiList)
                        .IntList("OthersList", m.OthersList)
                        .Records("ADItemMessages", m.ADItemMessages, ReadItem)
                        .ok();
    if (!ok) return false;
    out = std::move(m);
    return true;
}

// Takes the same steps as AdMessage::Read for the other feed. One wrong value in one unit refuses
// the whole catalogue, not just that unit.
bool AiAdMessage::Read(std::string_view text, AiAdMessage& out, std::string& error, std::string_view what) {
    json j;
    if (!ParseObject(text, what, j, error)) return false;
    AiAdMessage m;
    const bool ok = Fields(j, std::string(what), error)
                        .Int("Type", m.Type)
                        .Colour("BGColor", m.BGColor)
                        .Int("MaxNum", m.MaxNum)
                        .Bool("_GeneralMode", m._GeneralMode)
                        .Int("_GeneralAdType", m._GeneralAdType)
                        .IntList("_GeneralFixedAdList", m._GeneralFixedAdList)
                        .IntList("_GeneralSmartAdList", m._GeneralSmartAdList)
                        .Records("ADUnitMessages", m.ADUnitMessages, ReadUnit)
                        .ok();
    if (!ok) return false;
    out = std::move(m);
    return true;
}

}  // namespace wr
