// Member calls of a loop run in doubles: the method and the receiver's fields, looked up as the
// run starts.
#pragma once
#include "runtime/compile/scalar_program.h"
#include "runtime/compile/scalar_runner.h"

// The user function the object's member `name` is when it is a common member (a method), as
// objectMember finds it; null for any other member or none.
struct Xobject;
struct FuncRec;
FuncRec* commonMethodOf(Xobject* object, int name);

// The real scalar a field's place holds, made the field's own first when it is held elsewhere
// too (a class's default is), as the first store into the field would make it.
Value* ownFieldScalar(Value** place);

// The method the member call c runs, as the general route finds it in the class of the object
// its receiver variable holds: a common member whose body runs in doubles with c's argument
// count, and every field that body reaches a real scalar of the class the method may read (and
// write, without a domain or a validator to test). A method that writes its receiver needs the
// receiver alone in a variable without a domain, as the general route changes it in place then;
// the fields it writes are made the object's own, as the first store would make them. False,
// with nothing but such records changed, when the call cannot run in doubles.
bool prepareMemberCall(const ScalarCall& c, ScalarCallee* e);

// The addresses of the doubles of the fields that method reaches, in its program's order, into
// `at`; `room` is what is left there. False when there is no room. After prepareMemberCall for
// every call of the run, so that no record changes after its address is taken.
bool placeMemberFields(const ScalarCall& c, ScalarCallee* e, double** at, uint32_t room, uint32_t* used);

// A call (x#i).f(args) of the list variable v holds, item i: the method the item's object
// answers (found again only when the class differs from the last call's, kept in e), when it is
// a common member running in doubles whose fields are real scalars of the object it may reach,
// as for a receiver in a variable; their addresses go into `at`. A method that writes its
// receiver runs on the object made the list's own and the list the variable's own, as the
// general route's change of the place makes them, and needs no domain on the variable, no
// validator, and the object not the receiver of a running method; the object goes into e's
// receiver. False, with nothing changed, when the call cannot run in doubles.
struct Variable;
bool prepareItemCall(const ScalarCall& c, Variable* v, double i, ScalarCallee* e, double** at, ScalarProgram** method);

// parent.f(args) in the body of a method running on `receiver`: the method the receiver
// answers, found at each call by its class as the general route finds it, when it is a common
// member running in doubles that changes nothing of its receiver and whose fields are real
// scalars it may read; their addresses go into `at`. False when the call cannot run in doubles.
bool prepareParentCall(const ScalarCall& c, Value* receiver, double** at, ScalarProgram** method);

// A run that cannot finish a statement stops before it, and the general route runs that
// statement again: a method that wrote its receiver must then be the last thing in its statement
// that may stop. Whether the plan, with its methods as prepared, keeps to that; a method without
// calls stops only at the depth limit, which an earlier call in the statement would have met.
bool memberWritesNeverRepeat(ScalarProgram* plan, const ScalarCallee* callees);
