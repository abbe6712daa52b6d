// The second stage of an assembly: the statements of the token list become machine code. The
// records of the opcode and operand tokens are placed into consecutive RAM cells, labels get their
// addresses, jump operands are marked for the jump resolution, and the list file is written.

#include <unordered_map>

#include "assembler/Assembler.h"
#include "machine/InstructionSet.h"
#include "machine/RegisterText.h"

namespace ferrule {

namespace {

// The opcode of a mnemonic with these operand kinds, the nth such entry of the one opcode table.
constexpr int OpcodeOf(std::string_view mnemonic, Operand op1, Operand op2, int nth = 0) {
    // The short-circuit order matters: nth counts down only when mnemonic and both operand kinds
    // already match. With nth = 1 the first MOV register-register entry (D3) uses up the count and
    // the second (D4) is returned.
    for (const auto& op : kOpcodes)
        if (op.mnemonic == mnemonic && op.op1 == op1 && op.op2 == op2 && nth-- == 0) return op.code;
    // No such entry. For the constants below, the static_assert turns this into a build error.
    return -1;
}

// Opcodes of the statement forms whose encoding is not just "mnemonic + operand kinds".
constexpr int kMovRegNum = OpcodeOf("MOV", Operand::Reg, Operand::Num);
constexpr int kMovRegAddr = OpcodeOf("MOV", Operand::Reg, Operand::Addr);
constexpr int kMovAddrReg = OpcodeOf("MOV", Operand::Addr, Operand::Reg);
constexpr int kMovRegRegAddr = OpcodeOf("MOV", Operand::Reg, Operand::Reg, 0); // MOV reg,[reg]
constexpr int kMovRegAddrReg = OpcodeOf("MOV", Operand::Reg, Operand::Reg, 1); // MOV [reg],reg
constexpr int kCmpRegReg = OpcodeOf("CMP", Operand::Reg, Operand::Reg);
constexpr int kCmpRegNum = OpcodeOf("CMP", Operand::Reg, Operand::Num);
constexpr int kCmpRegAddr = OpcodeOf("CMP", Operand::Reg, Operand::Addr);
// The two register-register MOV entries differ only in their order in the table, so swapping them
// would exchange load and store. This check stops the build instead.
static_assert(kMovRegNum == 0xD0 && kMovRegAddr == 0xD1 && kMovAddrReg == 0xD2 && kMovRegRegAddr == 0xD3 &&
              kMovRegAddrReg == 0xD4 && kCmpRegReg == 0xDA && kCmpRegNum == 0xDB && kCmpRegAddr == 0xDC);

const std::string kExpectReg = "Expected AL, BL, CL or DL.  Got ";
const std::string kExpectRegNoStop = "Expected AL, BL, CL or DL  Got ";
const std::string kExpectHex = "Expected a hexadecimal number.  Got ";
const std::string kExpectHexOrReg = "Expected a hexadecimal number, AL, BL, CL or DL.  Got ";
const std::string kExpectHexOrRegNoStop = "Expected a hexadecimal number, AL, BL, CL or DL  Got ";
const std::string kBadLabel = "Labels should begin with a character and contain A..Z, a..z, 0..9 or _.";

// The form decides which StatementParser method reads the operands; Port and Address share one,
// since both take a single number.
enum class Form { OneRegister, Arithmetic, Move, Compare, JumpForm, Port, Address, NoOperand, Org, Db };

// An opcode of -1 marks a field the form does not use: Move and Compare choose their opcode while
// parsing, Org and Db emit none.
struct Statement {
    Form form;
    int opcode;  // the form's opcode (for arithmetic: the register-number form)
    int opcode2; // arithmetic: the register-register form
};

// Every mnemonic the parser knows, with its form and opcodes from the opcode table.
const std::unordered_map<std::string_view, Statement>& Statements() {
    // Built once, on the first call. The keys are views that own no characters, so the opcode
    // table's texts must outlive the map.
    static const auto table = [] {
        std::unordered_map<std::string_view, Statement> t;
        for (const auto& op : kOpcodes) {
            const std::string_view mn = op.mnemonic;
            // Tested before the operand kinds, so the entry with code 00 takes no operand whatever
            // kinds it lists.
            if (op.code == 0x00) {
                t[mn] = {Form::NoOperand, 0x00, -1};
            } else if (mn == "MOV") {
                // MOV has several table entries; each writes the same value here, and Move picks
                // among the opcodes.
                t[mn] = {Form::Move, -1, -1};
            } else if (mn == "CMP") {
                t[mn] = {Form::Compare, -1, -1};
            } else if (op.op1 == Operand::Reg && op.op2 == Operand::None) {
                t[mn] = {Form::OneRegister, op.code, -1};
            } else if (op.op1 == Operand::Reg && op.op2 == Operand::Num) {
                // Only the register-number entry creates the record, and it looks up its
                // register-register partner. That partner's own entry matches no branch of this
                // chain and is passed over.
                t[mn] = {Form::Arithmetic, op.code, OpcodeOf(mn, Operand::Reg, Operand::Reg)};
            } else if (op.op1 == Operand::Disp) {
                t[mn] = {Form::JumpForm, op.code, -1};
            } else if (op.op1 == Operand::Port) {
                t[mn] = {Form::Port, op.code, -1};
            } else if (op.op1 == Operand::Addr) {
                t[mn] = {Form::Address, op.code, -1};
            } else if (op.op1 == Operand::None) {
                t[mn] = {Form::NoOperand, op.code, -1};
            }
        }
        // ORG and DB are directives without an opcode, so they are added by hand.
        t["ORG"] = {Form::Org, -1, -1};
        t["DB"] = {Form::Db, -1, -1};
        return t;
    }();
    return table;
}

} // namespace

// One statement being parsed: the mnemonic has been consumed, the cursor is on its first operand.
class StatementParser {
public:
    StatementParser(Assembler& m, Token* mnemonic) : m_(m), mnem_(mnemonic) {}

    void Parse(const Statement& s) {
        switch (s.form) {
        case Form::OneRegister: OneRegister(s.opcode); break;
        case Form::Arithmetic: Arithmetic(s.opcode, s.opcode2); break;
        case Form::Move: Move(); break;
        case Form::Compare: Compare(); break;
        case Form::JumpForm: Jump(s.opcode); break;
        case Form::Port:
        case Form::Address: OneNumber(s.opcode); break;
        case Form::NoOperand: Emit(s.opcode, {}, false); break;
        case Form::Org: Org(); break;
        case Form::Db: Db(); break;
        }
    }

private:
    // Register, Number and accept leave the cursor in place when they do not match, so the current
    // token is the one that did not fit.
    void Fail(const std::string& prefix) { m_.errorStop(prefix + m_.currentText(), m_.currentToken()); }

    // takeRegister stores the code in the token's record and moves on, which is why the operand is
    // then the previous token. On false nothing has changed, and the caller can try another kind
    // on the same token.
    bool Register(Token*& out) {
        if (!m_.takeRegister()) return false;
        out = m_.previousToken();
        return true;
    }

    bool Number(Token*& out) {
        if (!m_.takeHexNumber()) return false;
        out = m_.previousToken();
        return true;
    }

    // Changes only the text shown in the list file; the code byte comes from hex. It must run
    // after Number or Register has read the bare text.
    static void Bracket(Token* operand) { operand->text = "[" + operand->text + "]"; }

    // Opcode into the mnemonic's record, the bytes into RAM, the selection widened to the whole
    // statement, and its code line.
    void Emit(int opcode, std::initializer_list<Token*> operands, bool endsWithBracket) {
        // The value is set first because the list line below reads the mnemonic's hex. Placement
        // then follows encoding order: opcode, first operand, second operand.
        Assembler::setValue(mnem_, opcode);
        m_.placeInRam(mnem_);
        for (Token* op : operands) m_.placeInRam(op);
        std::string field;
        std::vector<std::string> bytes{mnem_->hex};
        for (Token* op : operands) {
            if (!field.empty()) field += ',';
            field += op->text;
            bytes.push_back(op->hex);
        }
        // The span runs to the end of the last operand, plus one for a closing bracket. For "MOV
        // AL,[40]" starting at 0, the number starts at 8 with length 2, so the length is 8 + 2 - 0
        // + 1 = 11. A statement without operands keeps the mnemonic's own span.
        if (operands.size() > 0) {
            const Token* last = *(operands.end() - 1);
            mnem_->span.length = last->span.start + last->span.length - mnem_->span.start + (endsWithBracket ? 1 : 0);
        }
        // codeAddress_ is already past the statement, so its size is subtracted: three bytes
        // placed from 10 leave it at 13, and 13 - 3 gives 10 again.
        m_.listCode(mnem_->text, field, m_.codeAddress_ - static_cast<int>(bytes.size()), bytes);
        m_.instructionStarts_.push_back({m_.codeAddress_ - static_cast<int>(bytes.size()), mnem_->span});
    }

    void OneRegister(int opcode) {
        Token* r = nullptr;
        if (!Register(r)) return Fail(kExpectReg);
        Emit(opcode, {r}, false);
    }

    void Arithmetic(int numberForm, int registerForm) {
        Token* d = nullptr;
        Token* s = nullptr;
        if (!Register(d)) return Fail(kExpectReg);
        if (!m_.expect(",")) return;
        if (Number(s)) return Emit(numberForm, {d, s}, false);
        if (Register(s)) return Emit(registerForm, {d, s}, false);
        Fail(kExpectHexOrReg);
    }

    // The order of registers and brackets selects the opcode: register first gives D0 for a
    // number, D1 for [number] and D3 for [register]; bracket first gives D2 for [number],register
    // and D4 for [register],register.
    void Move() {
        Token* a = nullptr;
        Token* b = nullptr;
        if (Register(a)) {
            if (!m_.expect(",")) return;
            if (Register(b)) {
                // Two plain registers have no opcode. For MOV AL,BL the message suggests PUSH BL
                // POP AL. The cursor has already passed the second register, hence previousToken.
                m_.errorStop("Command not available.  Use PUSH " + b->text + " POP " + a->text + " instead of MOV " +
                                 a->text + "," + b->text,
                             m_.previousToken());
                return;
            }
            if (Number(b)) return Emit(kMovRegNum, {a, b}, false);
            if (!m_.accept("[")) return Fail("Expected a hexadecimal number or '['  Got ");
            if (Number(b)) {
                if (!m_.expect("]")) return;
                Bracket(b);
                return Emit(kMovRegAddr, {a, b}, true);
            }
            if (Register(b)) {
                if (!m_.expect("]")) return;
                Bracket(b);
                return Emit(kMovRegRegAddr, {a, b}, true);
            }
            return Fail(kExpectHexOrReg);
        }
        if (!m_.accept("[")) return Fail("Expected AL, BL, CL, DL or '['  Got ");
        if (Number(a)) {
            // The second expect runs only if the first succeeded, so one statement reports one
            // missing separator at most.
            if (!m_.expect("]") || !m_.expect(",")) return;
            if (!Register(b)) return Fail(kExpectReg);
            Bracket(a);
            // The bracket closed before the last operand here, so the span needs no extra
            // character, unlike in the loads above.
            return Emit(kMovAddrReg, {a, b}, false);
        }
        if (Register(a)) {
            if (!m_.expect("]") || !m_.expect(",")) return;
            if (!Register(b)) return Fail(kExpectRegNoStop);
            Bracket(a);
            return Emit(kMovRegAddrReg, {a, b}, false);
        }
        Fail(kExpectHexOrRegNoStop);
    }

    // The second operand decides: a register gives DA, a number DB and [number] DC. There is no
    // [register] form.
    void Compare() {
        Token* a = nullptr;
        Token* b = nullptr;
        if (!Register(a)) return Fail(kExpectReg);
        if (!m_.expect(",")) return;
        if (Register(b)) return Emit(kCmpRegReg, {a, b}, false);
        if (Number(b)) return Emit(kCmpRegNum, {a, b}, false);
        if (m_.accept("[")) {
            if (!Number(b)) return Fail(kExpectHex);
            if (!m_.expect("]")) return;
            Bracket(b);
            return Emit(kCmpRegAddr, {a, b}, true);
        }
        Fail(kExpectReg);
    }

    void Jump(int opcode) {
        if (!Assembler::IsValidName(m_.currentText(), "")) {
            m_.errorStop(kBadLabel, m_.currentToken());
            return;
        }
        // The label operand's record becomes the displacement byte, filled in by the jump resolution.
        Token* op = m_.currentToken();
        // This flag is what calculateJumps looks for when it walks the token list.
        op->isJump = true;
        // Until the jump resolution this holds the cell of the opcode, so it must be stored before
        // placeInRam moves codeAddress_. calculateJumps then replaces it with the distance: a jump
        // at 10 to a label at 6 gives 6 - 10 = -4.
        op->address = static_cast<int16_t>(m_.codeAddress_);
        op->value = 0;
        op->hex = "??";
        op->unresolved = true;
        Assembler::setValue(mnem_, opcode);
        m_.placeInRam(mnem_);
        m_.placeInRam(op);
        mnem_->span.length = op->span.start + op->span.length - mnem_->span.start;
        // Taken before listCode appends the line, because patchDisplacement uses it as the index
        // of that very line.
        op->listPos = m_.listPosition();
        m_.listCode(mnem_->text, op->text, m_.codeAddress_ - 2, {mnem_->hex, "??"});
        m_.instructionStarts_.push_back({m_.codeAddress_ - 2, mnem_->span});
        // The name check does not move the cursor, so the label operand is passed here by hand.
        m_.advance();
    }

    void OneNumber(int opcode) {
        Token* n = nullptr;
        if (!Number(n)) return Fail(kExpectHex);
        Emit(opcode, {n}, false);
    }

    void Org() {
        Token* n = nullptr;
        if (!Number(n)) return Fail(kExpectHex);
        // Moves only the placing address and emits no byte. It may go back to a lower address;
        // placeInRam refuses the cells already filled.
        m_.codeAddress_ = n->value & 0xFF;
        m_.listPlain("", "ORG", n->text);
    }

    // The mnemonic's record is not placed, and no entry goes into instructionStarts_, so data
    // bytes are not recorded as the start of an instruction.
    void Db() {
        Token* n = nullptr;
        // The operand is read here before the main loop could take it for a mnemonic, so DB DB
        // stores the byte DB.
        if (Number(n)) {
            m_.placeInRam(n);
            m_.listCode("DB", n->text, m_.codeAddress_ - 1, {n->hex});
            return;
        }
        const std::string& text = m_.currentText();
        if (text.empty() || text[0] != '"') return Fail("Expected a hexadecimal number or \"text string\".  Got ");
        // A lone opening quote is also its own last character, so the size has to be tested as
        // well.
        if (text.size() == 1 || text.back() != '"') {
            m_.errorStop("Missing closing quote.  " + text, m_.currentToken());
            return;
        }
        Token* str = m_.currentToken();
        str->span.length += 1; // the closing quote belongs to the statement
        // Drops both quotes; "" leaves nothing and so yields no byte and no list line. The
        // tokenizer has already put the letters in upper case, so "Hi" stores 48 and 49.
        const std::string chars = text.substr(1, text.size() - 2);
        for (size_t i = 0; i < chars.size(); ++i) {
            // Each character gets its own record, as every RAM cell points to one; all of them
            // share the span of the whole string.
            Token* c = m_.newToken();
            c->text = std::string(1, chars[i]);
            c->span = str->span;
            // The cast keeps bytes above 7F positive where char is signed: E9 becomes 233, not
            // -23.
            Assembler::setValue(c, static_cast<unsigned char>(chars[i]));
            m_.placeInRam(c);
            m_.listCode(i == 0 ? "DB" : "", c->text, m_.codeAddress_ - 1, {c->hex});
        }
        m_.advance();
    }

    Assembler& m_;
    Token* mnem_;
};

// Puts a record into the next cell and steps on. If the cell is out of range or taken, nothing is
// stored and the address stays. Callers get no result; the failure goes through errorStop.
void Assembler::placeInRam(Token* token) {
    // The range is tested before the array is indexed. The address starts at 0 or at an ORG value
    // of 0 to 255 and only counts up from there, so 256 is the first value to refuse.
    if (codeAddress_ > 255) {
        errorStop("Can not generate code beyond the end of RAM.", currentToken());
    } else if (placed_[static_cast<size_t>(codeAddress_)] != nullptr) {
        errorStop("Can not overwrite code already generated.", currentToken());
    } else {
        placed_[static_cast<size_t>(codeAddress_)] = token;
        ++codeAddress_;
    }
}

bool Assembler::takeRegister() {
    const int code = RegisterNamed(currentText(), kGeneralRegisterCount);
    if (code < 0) return false;
    // The value must be written before advance, which changes what currentToken returns.
    setValue(currentToken(), code);
    advance();
    return true;
}

bool Assembler::takeHexNumber() {
    const std::string& t = currentText();
    // Upper case is enough, since the tokenizer has already converted the words.
    auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // One or two digits keep the result within 00..FF, so it fits one cell. "3F" gives 3 * 16 + 15
    // = 63.
    if (t.empty() || t.size() > 2) return false;
    int n = 0;
    for (char c : t) {
        const int d = digit(c);
        if (d < 0) return false;
        n = n * 16 + d;
    }
    setValue(currentToken(), n);
    advance();
    return true;
}

bool Assembler::IsValidName(std::string_view text, std::string_view suffix) {
    // The last character is removed without a look at it, so a caller passing ":" must have
    // checked that the text ends in one.
    if (suffix == ":" && !text.empty()) text.remove_suffix(1);
    if (text.empty()) return true;
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!letter(text[0])) return false;
    for (char c : text.substr(1))
        if (!letter(c) && !(c >= '0' && c <= '9')) return false;
    return true;
}

// False has two meanings: the token is no label definition, or it is a faulty one that has been
// reported. parseTokens tells them apart by ok_.
bool Assembler::defineLabel() {
    const std::string& t = currentText();
    if (t.empty() || t.back() != ':') return false;
    if (!IsValidName(t, ":")) {
        errorStop(kBadLabel, currentToken());
        return false;
    }
    // Only labels already defined in this parse are in the index, so the first definition wins.
    auto [it, inserted] = labelIndex_.try_emplace(t.substr(0, t.size() - 1), currentToken());
    if (!inserted) {
        errorStop("Duplicate destination labels are not allowed.", currentToken());
        return false;
    }
    Token* label = currentToken();
    // A label takes no cell; its address is that of the next byte to be placed.
    label->address = static_cast<int16_t>(codeAddress_);
    label->isLabel = true;
    advance();
    return true;
}

bool Assembler::IsMnemonic(std::string_view text, bool* takesLabel) {
    const auto& statements = Statements();
    const auto it = statements.find(text);
    // The pointer is optional and is written for unknown words too, so the caller need not preset
    // it.
    if (takesLabel) *takesLabel = it != statements.end() && it->second.form == Form::JumpForm;
    return it != statements.end() || text == "END";
}

void Assembler::parseTokens() {
    // Cleared for each parse, because placeInRam treats a filled cell as code already generated.
    placed_.fill(nullptr);
    instructionStarts_.clear();
    labelIndex_.clear();
    listHeader();
    codeAddress_ = 0;
    ok_ = true;
    cursor_ = 0;
    endSeen_ = false;
    const auto& statements = Statements();
    const int count = static_cast<int>(tokens_.size());
    bool stoppedEarly = false;
    while (cursor_ < count && !endSeen_) {
        // Kept before the branches below move the cursor, as they still need this token
        // afterwards.
        Token* current = currentToken();
        if (takeComment()) {
            listComment(current->text);
            continue;
        }
        if (const auto it = statements.find(currentText()); it != statements.end()) {
            // StatementParser expects the cursor on the first operand, so the mnemonic is passed
            // first.
            advance();
            StatementParser(*this, current).Parse(it->second);
            continue;
        }
        if (accept("END")) {
            setValue(current, 0);
            placeInRam(current);
            // Ends the loop; tokens after END are not parsed.
            endSeen_ = true;
            listCode("END", "", codeAddress_ - 1, {"00"});
            instructionStarts_.push_back({codeAddress_ - 1, current->span});
            continue;
        }
        if (defineLabel()) {
            listPlain(current->text, "", "");
            continue;
        }
        // If ok_ is already false, an error has been reported and a second message would only hide
        // it.
        if (ok_)
            errorStop("Expected a comment, label or machine instruction.  Got " + currentText() + ".", currentToken());
        stoppedEarly = true; // an error ends the parse here, without filling the empty cells
        break;
    }
    if (!stoppedEarly) {
        if (!endSeen_) {
            errorStop("Expected  END  at the end of the source code.", currentToken());
        } else {
            // The success note needs a parse without errors, but the filling below needs only END.
            if (ok_) listFooter();
            // Cells no statement reached: 00..BF hold 00 ("END"), the screen memory C0..FF blanks.
            for (int a = 0; a < 256; ++a) {
                if (placed_[static_cast<size_t>(a)]) continue;
                Token* filler = newToken();
                if (a >= kScreenStart) {
                    setValue(filler, 0x20);
                    filler->text = " ";
                }
                // After this loop no cell is null; the other ways out of the parse can leave empty
                // ones.
                placed_[static_cast<size_t>(a)] = filler;
            }
        }
    }
    // Needed on every way out, because listPlain, listCode and listComment add lines without
    // telling the listener.
    listener_->listChanged();
}

} // namespace ferrule
