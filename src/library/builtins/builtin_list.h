// The builtin list: one line per builtin function, in registration order, expanded wherever
// BUILTIN is defined. The order fixes each builtin's index, the same in the global table and
// in the builtin table (the parser relies on the two agreeing); the indices are fixed, so a new
// builtin goes at the end. A line is all there is to a builtin besides its body and, when it
// has parameters, its maintainer: the list declares both and builds the registration table,
// and its last column says which stored forms of a matrix the body reads as they are.
//
// BUILTIN(name, body, args, maintainer[, forms][, route][, world][, counts])
//   name        the name the builtin is registered under; its index is BF_INDEX_<name>
//   body        its body function, Value* body(Value* args, Vector* attrs, PcNode* node)
//   args        its inputs in order, bfArgs("x", ...), each defaulting to the empty value
//   maintainer  a BfMaintainerSteps record: plain_bf_maintainer builds the record and refuses
//               every spawn and change; a builtin with parameters names its own, whose build
//               step starts from buildListedBf(line) and adds them
//   forms       the forms of a real matrix the builtin reads as they are (BfDenseForms):
//               BF_ALL_FORMS for the factorizations, solves and readers of shape and record,
//               which use the kept factor and the structure or need neither made plain;
//               BF_KEPT_FACTORS for those that would refuse a triangular matrix;
//               BF_STRUCTURE for convert, whose sparse form of a symmetric matrix keeps one
//               triangle, and for trans, whose transpose of a triangular matrix is the other
//               triangular kind, as x' gives it. Left out, the builtin meets such a matrix as
//               the plain real matrix it equals.
//   route       how `x in name` is answered (BfDomainRoute): BF_DOMAIN_BY_BODY for the type
//               predicates whose body reads only the value's kind, shape and attributes,
//               raises nothing and calls nothing, so that a membership test runs the body
//               itself rather than a call of it; left out, membership calls the builtin.
//   world       what the answer depends on besides the arguments (BfWorld): BF_ACTS_ON_WORLD
//               for a builtin that reads, writes or waits outside (files, clocks, the terminal,
//               scripts), BF_DRAWS_RANDOM for one that draws from the random-number generator.
//               Such a builtin never runs at parse time, and the generated tests of every
//               builtin (and tools/extreme_args.py) leave out the first and compare only the
//               shape of what the second gives. Left out, the answer is the arguments' alone.
//   counts      how many arguments a written call may have: BF_ARGS(fewest, most), the counts
//               its help page's forms show (tools/builtin_arity.py fails where the two differ);
//               a call with more is refused ("calling 'NAME' with N argument(s), expected M")
//               before the body runs. BF_ARGS_AS_LIST for a builtin whose body reads several
//               arguments as one list, whatever its forms show: one input that takes a list
//               item by item (abs, reverse, to_set...), or one that counts the items itself
//               with a message its page gives (fopen, cond, yn...). Left out, any number: the
//               page fixes none.
// The optional columns are each of their own type: a line names those it needs, in this order.
//
// BUILTIN_SHADOWED(name, body, args, maintainer, n)
//   a name that a later line registers again: it still takes an index (BF_INDEX_<name>_<n>,
//   n counting the shadowed lines of that name from 1), but lookups by name find the last line.
//
// Only a name pasted with # or ## is safe here (a name may be a library macro's).
// No include guard: an includer defines BUILTIN and BUILTIN_SHADOWED, includes the list and
// undefines both.

// 0-9
BUILTIN(trivial, trivial_bf, bfArgs(), trivial_bf_maintainer, BF_ARGS(0, 0))
BUILTIN(rand, rand_bf, bfArgs("x"), rand_bf_maintainer, BF_DRAWS_RANDOM)
BUILTIN(abs, abs_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS_AS_LIST)
BUILTIN(sign, sign_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(arg, arg_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(size, size_bf, bfArgs("x"), plain_bf_maintainer, BF_ALL_FORMS)
BUILTIN(length, length_bf, bfArgs("x"), plain_bf_maintainer, BF_ALL_FORMS)
BUILTIN(nrows, nrows_bf, bfArgs("x"), plain_bf_maintainer, BF_ALL_FORMS, BF_ARGS_AS_LIST)
BUILTIN(ncols, ncols_bf, bfArgs("x"), plain_bf_maintainer, BF_ALL_FORMS, BF_ARGS_AS_LIST)
BUILTIN(sin, sin_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))

// 10-19
BUILTIN(asin, asin_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(cos, cos_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(acos, acos_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(tan, tan_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(cot, cot_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(atan, atan_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(atan2, atan2_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(2, 2))
BUILTIN(exp, exp_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(sec, sec_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(csc, csc_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))

// 20-29
BUILTIN(log, log_bf, bfArgs("x"), log_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(ln, ln_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(log10, log10_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(sinh, sinh_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(cosh, cosh_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(tanh, tanh_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(sqrt, sqrt_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(cbrt, cbrt_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(choose, choose_bf, bfArgs("n", "k"), plain_bf_maintainer, BF_ARGS(1, 2))
BUILTIN(factorial, factorial_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))

// 30-39
BUILTIN(gamma, gamma_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(beta, beta_bf, bfArgs("a", "b"), plain_bf_maintainer, BF_ARGS(1, 2))
BUILTIN(j0, j0_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(j1, j1_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN_SHADOWED(jn, jn_bf, bfArgs("x"), plain_bf_maintainer, 1)
BUILTIN(y0, y0_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(y1, y1_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN_SHADOWED(yn, yn_bf, bfArgs("x"), plain_bf_maintainer, 1)
BUILTIN(identity, identity_bf, bfArgs("n"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(symm, symm_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))

// 40-49
BUILTIN(upper, upper_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(lower, lower_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(band, band_bf, bfArgs("n", "l", "u"), plain_bf_maintainer, BF_ARGS(3, 3))
BUILTIN(clock, clock_bf, bfArgs(), plain_bf_maintainer, BF_ACTS_ON_WORLD, BF_ARGS(0, 1))
BUILTIN(time, time_bf, bfArgs(), plain_bf_maintainer, BF_ACTS_ON_WORLD, BF_ARGS(0, 0))
BUILTIN(etime, etime_bf, bfArgs("t0", "t1"), plain_bf_maintainer, BF_ACTS_ON_WORLD, BF_ARGS(1, 2))
BUILTIN(diff, diff_bf, bfArgs("n"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(ceil, ceil_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(fix, fix_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(floor, floor_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))

// 50-59
BUILTIN(round, round_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(real, real_bf, bfArgs("n"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(imag, imag_bf, bfArgs("n"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(conj, conj_bf, bfArgs("n"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(linspace, linspace_bf, bfArgs("x1", "x2", "n"), plain_bf_maintainer, BF_ARGS(2, 4))
BUILTIN(range, range_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(rowrange, rowrange_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(columnrange, columnrange_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(max, max_bf, bfArgs("x"), skipnan_bf_maintainer)
BUILTIN(min, min_bf, bfArgs("x"), skipnan_bf_maintainer)

// 60-69
BUILTIN(rowmax, rowmax_bf, bfArgs("x"), skipnan_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(rowmin, rowmin_bf, bfArgs("x"), skipnan_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(columnmax, columnmax_bf, bfArgs("x"), skipnan_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(columnmin, columnmin_bf, bfArgs("x"), skipnan_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(trace, trace_bf, bfArgs("n"), plain_bf_maintainer, BF_ALL_FORMS, BF_ARGS(1, 1))
BUILTIN(det, det_bf, bfArgs("n"), plain_bf_maintainer, BF_ALL_FORMS, BF_ARGS(1, 1))
BUILTIN(inverse, inverse_bf, bfArgs("n"), plain_bf_maintainer, BF_ALL_FORMS, BF_ARGS(1, 1))
BUILTIN(sum, sum_bf, bfArgs("x"), skipnan_bf_maintainer)
BUILTIN(mean, mean_bf, bfArgs("x"), skipnan_bf_maintainer)
BUILTIN(var, var_bf, bfArgs("x"), skipnan_bf_maintainer, BF_ARGS(1, 1))

// 70-79
BUILTIN(stddev, stddev_bf, bfArgs("x"), skipnan_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(rowsum, rowsum_bf, bfArgs("x"), skipnan_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(rowmean, rowmean_bf, bfArgs("x"), skipnan_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(rowvar, rowvar_bf, bfArgs("x"), skipnan_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(rowstddev, rowstddev_bf, bfArgs("x"), skipnan_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(columnsum, columnsum_bf, bfArgs("x"), skipnan_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(columnmean, columnmean_bf, bfArgs("x"), skipnan_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(columnvar, columnvar_bf, bfArgs("x"), skipnan_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(columnstddev, columnstddev_bf, bfArgs("x"), skipnan_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(dot, dot_bf, bfArgs("x1", "x2"), plain_bf_maintainer, BF_ARGS(2, 2))

// 80-89
BUILTIN(cross, cross_bf, bfArgs("x1", "x2"), plain_bf_maintainer, BF_ARGS(2, 2))
BUILTIN(norm, norm_bf, bfArgs("n"), plain_bf_maintainer, BF_ALL_FORMS, BF_ARGS(1, 2))
BUILTIN(cond, cond_bf, bfArgs("n"), plain_bf_maintainer, BF_ALL_FORMS, BF_ARGS_AS_LIST)
BUILTIN(trans, trans_bf, bfArgs("n"), plain_bf_maintainer, BF_STRUCTURE, BF_ARGS(1, 1))
BUILTIN(sort, sort_bf, bfArgs("x"), sort_bf_maintainer)
BUILTIN(rowsort, rowsort_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(columnsort, columnsort_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(indexsort, indexsort_bf, bfArgs("x"), plain_bf_maintainer)
BUILTIN(rowindexsort, rowindexsort_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(columnindexsort, columnindexsort_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))

// 90-99
BUILTIN(reverse, reverse_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS_AS_LIST)
BUILTIN(rowreverse, rowreverse_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(columnreverse, columnreverse_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(find, find_bf, bfArgs("n"), plain_bf_maintainer, BF_ARGS(1, 2))
BUILTIN(findall, findall_bf, bfArgs("n"), plain_bf_maintainer, BF_ARGS(2, 2))
BUILTIN(substitute, subs_bf, bfArgs("n"), plain_bf_maintainer, BF_ARGS(3, 3))
BUILTIN(reshape, reshape_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(2, 3))
BUILTIN(gcd, gcd_bf, bfArgs("n1", "n2"), plain_bf_maintainer, BF_ARGS(1, 2))
BUILTIN(lcm, lcm_bf, bfArgs("n1", "n2"), plain_bf_maintainer, BF_ARGS(1, 2))
BUILTIN(qr, qr_bf, bfArgs("n"), plain_bf_maintainer, BF_ALL_FORMS, BF_ARGS(1, 2))

// 100-109
BUILTIN(svd, svd_bf, bfArgs("n"), plain_bf_maintainer, BF_ALL_FORMS, BF_ARGS(1, 1))
BUILTIN(rank, rank_bf, bfArgs("n"), plain_bf_maintainer, BF_ALL_FORMS, BF_ARGS_AS_LIST)
BUILTIN(lu, lu_bf, bfArgs("n"), plain_bf_maintainer, BF_ALL_FORMS, BF_ARGS(1, 3))
BUILTIN(LU, LU_bf, bfArgs("n"), plain_bf_maintainer, BF_ALL_FORMS, BF_ARGS(1, 3))
BUILTIN(QR, QR_bf, bfArgs("n"), plain_bf_maintainer, BF_ALL_FORMS, BF_ARGS(1, 2))
BUILTIN(SVD, SVD_bf, bfArgs("n"), plain_bf_maintainer, BF_ALL_FORMS, BF_ARGS(1, 1))
BUILTIN(fft, fft_bf, bfArgs("n"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(ifft, ifft_bf, bfArgs("n"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(isnan, isnan_bf, bfArgs("n"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(hasnan, hasnan_bf, bfArgs("n"), plain_bf_maintainer, BF_ARGS(1, 1))

// 110-119
BUILTIN(isfinite, isfinite_bf, bfArgs("n"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(eig, eig_bf, bfArgs("n"), plain_bf_maintainer, BF_ALL_FORMS, BF_ARGS(1, 1))
BUILTIN(cholesky, cholesky_bf, bfArgs("n"), plain_bf_maintainer, BF_KEPT_FACTORS, BF_ARGS(1, 1))
BUILTIN(binary, binary_bf, bfArgs("n"), plain_bf_maintainer)
BUILTIN(newlist, newlist_bf, bfArgs("n"), plain_bf_maintainer, BF_ARGS(1, 2))
BUILTIN(newstring, newstring_bf, bfArgs("n"), plain_bf_maintainer, BF_ARGS(1, 2))
BUILTIN(zeros, zeros_bf, bfArgs("n"), plain_bf_maintainer)
BUILTIN(ones, ones_bf, bfArgs("n"), plain_bf_maintainer)
BUILTIN_SHADOWED(_sparse, _sparse_bf, bfArgs("x"), plain_bf_maintainer, 1)
BUILTIN(sparsity, sparsity_bf, bfArgs("n"), plain_bf_maintainer, BF_ARGS_AS_LIST)

// 120-129
BUILTIN(reptile, reptile_bf, bfArgs("n"), plain_bf_maintainer, BF_ARGS(2, 3))
BUILTIN(gauss, gauss_bf, bfArgs("n"), plain_bf_maintainer, BF_DRAWS_RANDOM)
BUILTIN(normal, normal_bf, bfArgs("n"), normal_bf_maintainer, BF_DRAWS_RANDOM, BF_ARGS(1, 2))
BUILTIN(gammarv, gammarv_bf, bfArgs("x"), gammarv_bf_maintainer, BF_DRAWS_RANDOM, BF_ARGS(1, 2))
BUILTIN(betarv, betarv_bf, bfArgs("n"), betarv_bf_maintainer, BF_DRAWS_RANDOM, BF_ARGS(1, 2))
BUILTIN(binomial, binomial_bf, bfArgs("n"), binomial_bf_maintainer, BF_DRAWS_RANDOM, BF_ARGS(1, 2))
BUILTIN(poisson, poisson_bf, bfArgs("n"), poisson_bf_maintainer, BF_DRAWS_RANDOM, BF_ARGS(1, 2))
BUILTIN(chi, chi_bf, bfArgs("n"), chi_bf_maintainer, BF_DRAWS_RANDOM, BF_ARGS(1, 2))
BUILTIN(frv, frv_bf, bfArgs("n"), frv_bf_maintainer, BF_DRAWS_RANDOM, BF_ARGS(1, 2))
BUILTIN(student, student_bf, bfArgs("n"), student_bf_maintainer, BF_DRAWS_RANDOM, BF_ARGS(1, 2))

// 130-139
BUILTIN(geometric, geometric_bf, bfArgs("n"), geometric_bf_maintainer, BF_DRAWS_RANDOM, BF_ARGS(1, 2))
BUILTIN(hypergeom, hypergeom_bf, bfArgs("x"), hypergeom_bf_maintainer, BF_DRAWS_RANDOM, BF_ARGS(1, 2))
BUILTIN(multinomial, multinomial_bf, bfArgs("n"), multinomial_bf_maintainer, BF_DRAWS_RANDOM, BF_ARGS(1, 1))
BUILTIN(poly, rePoly_bf, bfArgs(), poly_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(regexp, regexp_bf, bfArgs("target"), regexp_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(regsub, regsub_bf, bfArgs("target"), regsub_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(fopen, open_bf, bfArgs("n"), plain_bf_maintainer, BF_ACTS_ON_WORLD, BF_ARGS_AS_LIST)
BUILTIN(close, close_bf, bfArgs("n"), plain_bf_maintainer, BF_ACTS_ON_WORLD, BF_ARGS(1, 1))
BUILTIN(mode, mode_bf, bfArgs("f"), plain_bf_maintainer, BF_ACTS_ON_WORLD, BF_ARGS(1, 1))
BUILTIN(status, status_bf, bfArgs("f"), plain_bf_maintainer, BF_ACTS_ON_WORLD, BF_ARGS(1, 1))

// 140-149
BUILTIN(readline, getline_bf, bfArgs("n"), plain_bf_maintainer, BF_ACTS_ON_WORLD, BF_ARGS(0, 1))
BUILTIN(writeline, writeline_bf, bfArgs("n"), plain_bf_maintainer, BF_ACTS_ON_WORLD, BF_ARGS(2, 2))
BUILTIN(sprintf, sprintf_bf, bfArgs("n"), plain_bf_maintainer)
BUILTIN(sscanf, sscanf_bf, bfArgs("n"), plain_bf_maintainer, BF_ARGS(2, 2))
BUILTIN(fscanf, fscanf_bf, bfArgs("n"), plain_bf_maintainer, BF_ACTS_ON_WORLD, BF_ARGS(2, 2))
BUILTIN(fprintf, fprintf_bf, bfArgs("args"), plain_bf_maintainer, BF_ACTS_ON_WORLD)
BUILTIN(print, print_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS_AS_LIST)
BUILTIN(printf, printf_bf, bfArgs("n"), plain_bf_maintainer)
BUILTIN(pause, pause_bf, bfArgs("x"), plain_bf_maintainer, BF_ACTS_ON_WORLD, BF_ARGS(0, 1))
BUILTIN(panic, panic_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(0, 1))

// 150-159
BUILTIN(disp, disp_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(type, type_bf, bfArgs("x"), plain_bf_maintainer, BF_ALL_FORMS, BF_ARGS_AS_LIST)
BUILTIN(int1d, int1d_bf, bfArgs("f", "x0", "x1"), plain_bf_maintainer, BF_ARGS(3, 4))
BUILTIN(dsolve, dsolve_bf, bfArgs("f", "tspan", "y0", "reltol", "abstol", "type", "mode"), plain_bf_maintainer, BF_ARGS(3, 7))
BUILTIN(cspline, cspline_bf, bfArgs("x"), cspline_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(splinefit, splinefit_bf, bfArgs("n"), plain_bf_maintainer, BF_ARGS(2, 4))
BUILTIN(run, run_bf, bfArgs("x"), plain_bf_maintainer, BF_ACTS_ON_WORLD, BF_ARGS(1, 1))
BUILTIN(with, with_bf, bfArgs("fname"), plain_bf_maintainer, BF_ACTS_ON_WORLD, BF_ARGS(1, 1))
BUILTIN(matinfo, matinfo_bf, bfArgs("n"), plain_bf_maintainer, BF_ALL_FORMS, BF_ARGS(1, 1))
BUILTIN(exist, exist_bf, bfArgs("x"), plain_bf_maintainer, BF_ACTS_ON_WORLD, BF_ARGS_AS_LIST)

// 160-169
BUILTIN(to_set, to_set_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS_AS_LIST)
BUILTIN(_R, _R_bf, bfArgs("x"), _R_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_R2, _R2_bf, bfArgs("x"), _R2_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_R3, _R3_bf, bfArgs("x"), _R3_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_R4, _R4_bf, bfArgs("x"), _R4_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_Rn, _Rn_bf, bfArgs("x"), _Rn_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_R22, _R22_bf, bfArgs("x"), _R22_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_R33, _R33_bf, bfArgs("x"), _R33_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_R44, _R44_bf, bfArgs("x"), _R44_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_Rnn, _Rnn_bf, bfArgs("x"), _Rnn_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)

// 170-179
BUILTIN(_R21, _R21_bf, bfArgs("x"), _R21_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_R31, _R31_bf, bfArgs("x"), _R31_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_R41, _R41_bf, bfArgs("x"), _R41_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_Rn1, _Rn1_bf, bfArgs("x"), _Rn1_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_R12, _R12_bf, bfArgs("x"), _R12_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_R13, _R13_bf, bfArgs("x"), _R13_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_R14, _R14_bf, bfArgs("x"), _R14_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_R1n, _R1n_bf, bfArgs("x"), _R1n_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_Rmn, _Rmn_bf, bfArgs("x"), _Rmn_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_Z, _Z_bf, bfArgs("x"), _Z_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)

// 180-189
BUILTIN(_Z2, _Z2_bf, bfArgs("x"), _Z2_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_Z3, _Z3_bf, bfArgs("x"), _Z3_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_Z4, _Z4_bf, bfArgs("x"), _Z4_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_Zn, _Zn_bf, bfArgs("x"), _Zn_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_Z22, _Z22_bf, bfArgs("x"), _Z22_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_Z33, _Z33_bf, bfArgs("x"), _Z33_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_Z44, _Z44_bf, bfArgs("x"), _Z44_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_Znn, _Znn_bf, bfArgs("x"), _Znn_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_Z21, _Z21_bf, bfArgs("x"), _Z21_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_Z31, _Z31_bf, bfArgs("x"), _Z31_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)

// 190-199
BUILTIN(_Z41, _Z41_bf, bfArgs("x"), _Z41_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_Zn1, _Zn1_bf, bfArgs("x"), _Zn1_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_Z12, _Z12_bf, bfArgs("x"), _Z12_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_Z13, _Z13_bf, bfArgs("x"), _Z13_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_Z14, _Z14_bf, bfArgs("x"), _Z14_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_Z1n, _Z1n_bf, bfArgs("x"), _Z1n_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_Zmn, _Zmn_bf, bfArgs("x"), _Zmn_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN_SHADOWED(_C, _C_bf, bfArgs("x"), _C_bf_maintainer, 1)
BUILTIN(_C2, _C2_bf, bfArgs("x"), _C2_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_C3, _C3_bf, bfArgs("x"), _C3_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)

// 200-209
BUILTIN(_C4, _C4_bf, bfArgs("x"), _C4_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_Cn, _Cn_bf, bfArgs("x"), _Cn_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_C22, _C22_bf, bfArgs("x"), _C22_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_C33, _C33_bf, bfArgs("x"), _C33_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_C44, _C44_bf, bfArgs("x"), _C44_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_Cnn, _Cnn_bf, bfArgs("x"), _Cnn_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_C21, _C21_bf, bfArgs("x"), _C21_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_C31, _C31_bf, bfArgs("x"), _C31_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_C41, _C41_bf, bfArgs("x"), _C41_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_Cn1, _Cn1_bf, bfArgs("x"), _Cn1_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)

// 210-219
BUILTIN(_C12, _C12_bf, bfArgs("x"), _C12_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_C13, _C13_bf, bfArgs("x"), _C13_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_C14, _C14_bf, bfArgs("x"), _C14_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_C1n, _C1n_bf, bfArgs("x"), _C1n_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_Cmn, _Cmn_bf, bfArgs("x"), _Cmn_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_D, _D_bf, bfArgs("x"), _D_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_D2, _D2_bf, bfArgs("x"), _D2_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_D3, _D3_bf, bfArgs("x"), _D3_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_D4, _D4_bf, bfArgs("x"), _D4_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_Dn, _Dn_bf, bfArgs("x"), _Dn_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)

// 220-229
BUILTIN(_D22, _D22_bf, bfArgs("x"), _D22_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_D33, _D33_bf, bfArgs("x"), _D33_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_D44, _D44_bf, bfArgs("x"), _D44_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_Dnn, _Dnn_bf, bfArgs("x"), _Dnn_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_D21, _D21_bf, bfArgs("x"), _D21_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_D31, _D31_bf, bfArgs("x"), _D31_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_D41, _D41_bf, bfArgs("x"), _D41_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_Dn1, _Dn1_bf, bfArgs("x"), _Dn1_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_D12, _D12_bf, bfArgs("x"), _D12_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_D13, _D13_bf, bfArgs("x"), _D13_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)

// 230-239
BUILTIN(_D14, _D14_bf, bfArgs("x"), _D14_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_D1n, _D1n_bf, bfArgs("x"), _D1n_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_Dmn, _Dmn_bf, bfArgs("x"), _Dmn_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_I, _I_bf, bfArgs("x"), _I_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_I2, _I2_bf, bfArgs("x"), _I2_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_I3, _I3_bf, bfArgs("x"), _I3_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_I4, _I4_bf, bfArgs("x"), _I4_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_In, _In_bf, bfArgs("x"), _In_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_I22, _I22_bf, bfArgs("x"), _I22_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_I33, _I33_bf, bfArgs("x"), _I33_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)

// 240-249
BUILTIN(_I44, _I44_bf, bfArgs("x"), _I44_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_Inn, _Inn_bf, bfArgs("x"), _Inn_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_I21, _I21_bf, bfArgs("x"), _I21_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_I31, _I31_bf, bfArgs("x"), _I31_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_I41, _I41_bf, bfArgs("x"), _I41_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_In1, _In1_bf, bfArgs("x"), _In1_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_I12, _I12_bf, bfArgs("x"), _I12_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_I13, _I13_bf, bfArgs("x"), _I13_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_I14, _I14_bf, bfArgs("x"), _I14_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_I1n, _I1n_bf, bfArgs("x"), _I1n_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)

// 250-259
BUILTIN(_Imn, _Imn_bf, bfArgs("x"), _Imn_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_B, _B_bf, bfArgs("x"), _B_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_L, _L_bf, bfArgs("x"), plain_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_M, _M_bf, bfArgs("x"), plain_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_B2, _B2_bf, bfArgs("x"), _B2_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_B3, _B3_bf, bfArgs("x"), _B3_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_B4, _B4_bf, bfArgs("x"), _B4_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_Bn, _Bn_bf, bfArgs("x"), _Bn_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_B22, _B22_bf, bfArgs("x"), _B22_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_B33, _B33_bf, bfArgs("x"), _B33_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)

// 260-269
BUILTIN(_B44, _B44_bf, bfArgs("x"), _B44_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_Bnn, _Bnn_bf, bfArgs("x"), _Bnn_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_B21, _B21_bf, bfArgs("x"), _B21_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_B31, _B31_bf, bfArgs("x"), _B31_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_B41, _B41_bf, bfArgs("x"), _B41_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_Bn1, _Bn1_bf, bfArgs("x"), _Bn1_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_B12, _B12_bf, bfArgs("x"), _B12_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_B13, _B13_bf, bfArgs("x"), _B13_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_B14, _B14_bf, bfArgs("x"), _B14_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_B1n, _B1n_bf, bfArgs("x"), _B1n_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)

// 270-279
BUILTIN(_Bmn, _Bmn_bf, bfArgs("x"), _Bmn_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_DC, _DC_bf, bfArgs("x"), _DC_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_DC2, _DC2_bf, bfArgs("x"), _DC2_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_DC3, _DC3_bf, bfArgs("x"), _DC3_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_DC4, _DC4_bf, bfArgs("x"), _DC4_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_DCn, _DCn_bf, bfArgs("x"), _DCn_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_DC22, _DC22_bf, bfArgs("x"), _DC22_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_DC33, _DC33_bf, bfArgs("x"), _DC33_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_DC44, _DC44_bf, bfArgs("x"), _DC44_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_DCnn, _DCnn_bf, bfArgs("x"), _DCnn_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)

// 280-289
BUILTIN(_DC21, _DC21_bf, bfArgs("x"), _DC21_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_DC31, _DC31_bf, bfArgs("x"), _DC31_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_DC41, _DC41_bf, bfArgs("x"), _DC41_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_DCn1, _DCn1_bf, bfArgs("x"), _DCn1_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_DC12, _DC12_bf, bfArgs("x"), _DC12_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_DC13, _DC13_bf, bfArgs("x"), _DC13_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_DC14, _DC14_bf, bfArgs("x"), _DC14_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_DC1n, _DC1n_bf, bfArgs("x"), _DC1n_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_DCmn, _DCmn_bf, bfArgs("x"), _DCmn_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_string, _string_bf, bfArgs("s"), _string_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)

// 290-299
BUILTIN(_list, _list_bf, bfArgs("s"), _list_bf_maintainer)
BUILTIN(_hash, _hash_bf, bfArgs("x"), plain_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_obj, _obj_bf, bfArgs("x"), plain_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_class, _class_bf, bfArgs("x"), plain_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_bf, _bf_bf, bfArgs("f"), plain_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_uf, _uf_bf, bfArgs("f"), plain_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(_C, _C_bf, bfArgs("x"), _C_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(asinh, asinh_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(atanh, atanh_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(acosh, acosh_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))

// 300-309
BUILTIN_SHADOWED(jn, jn_bf, bfArgs("x"), plain_bf_maintainer, 2)
BUILTIN(yn, yn_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS_AS_LIST)
BUILTIN(jv, jv_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(2, 2))
BUILTIN(airy, airy_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(i0, i0_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(i0e, i0e_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(i1, i1_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(i1e, i1e_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(k0, k0_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(k0e, k0e_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))

// 310-319
BUILTIN(k1, k1_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(k1e, k1e_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(jn, jn_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(2, 2))
BUILTIN(iv, iv_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(2, 2))
BUILTIN(hyperg, hyperg_bf, bfArgs("a", "b", "x"), plain_bf_maintainer, BF_ARGS(3, 3))
BUILTIN(ei, ei_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(ellie, ellie_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(2, 2))
BUILTIN(ellik, ellik_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(2, 2))
BUILTIN(ellpe, ellpe_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(ellpj, ellpj_bf, bfArgs("a", "b"), plain_bf_maintainer, BF_ARGS_AS_LIST)

// 320-329
BUILTIN(ellpk, ellpk_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(fresnl, fresnl_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(hyp2f1, hyp2f1_bf, bfArgs("a", "b", "x"), plain_bf_maintainer, BF_ARGS(4, 4))
BUILTIN(igamc, igamc_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(2, 2))
BUILTIN(igam, igam_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(2, 2))
BUILTIN(igami, igami_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(2, 2))
BUILTIN(incbet, incbet_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(3, 3))
BUILTIN(incbi, incbi_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(3, 3))
BUILTIN(log2, log2_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(psi, psi_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))

// 330-339
BUILTIN(rgamma, rgamma_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(shichi, shichi_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(sici, sici_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(spence, spence_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(zeta, zeta_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 2))
BUILTIN(zetac, zetac_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(ndtr, ndtr_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(erf, erf_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(erfc, erfc_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(ndtri, ndtri_bf, bfArgs("x"), plain_bf_maintainer, BF_ARGS(1, 1))

// 340-349
BUILTIN(stack, newstack_bf, bfArgs("n"), plain_bf_maintainer)
BUILTIN(queue, newqueue_bf, bfArgs("n"), plain_bf_maintainer)
BUILTIN(newpointer, newpointer_bf, bfArgs("n"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(newptrset, newptrset_bf, bfArgs("n"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(newptrnset, newptrnset_bf, bfArgs("n"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(trim, trim_bf, bfArgs("n"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(ltrim, ltrim_bf, bfArgs("n"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(rtrim, rtrim_bf, bfArgs("n"), plain_bf_maintainer, BF_ARGS(1, 1))
BUILTIN(split, split_bf, bfArgs("n"), plain_bf_maintainer, BF_ARGS(1, 2))
BUILTIN(strcmp, strcmp_bf, bfArgs("str0", "str1"), strcmp_bf_maintainer, BF_ARGS(2, 2))

// 350-359
BUILTIN(hashcode, hashcode_bf, bfArgs("n"), plain_bf_maintainer, BF_ARGS_AS_LIST)
BUILTIN(convert, convert_bf, bfArgs("x"), plain_bf_maintainer, BF_STRUCTURE, BF_ARGS(2, 2))
BUILTIN(_sparse, _sparse_bf, bfArgs("x"), plain_bf_maintainer, BF_PLAIN_FORMS, BF_DOMAIN_BY_BODY)
BUILTIN(objsizes, objsizes_bf, bfArgs("x"), plain_bf_maintainer)
BUILTIN(screen_init, screen_init_bf, bfArgs("n"), plain_bf_maintainer, BF_ACTS_ON_WORLD)
BUILTIN(screen_end, screen_end_bf, bfArgs("n"), plain_bf_maintainer, BF_ACTS_ON_WORLD)
BUILTIN(screen_getch, screen_getch_bf, bfArgs("n"), plain_bf_maintainer, BF_ACTS_ON_WORLD)
BUILTIN(screen_erase, screen_erase_bf, bfArgs("n"), plain_bf_maintainer, BF_ACTS_ON_WORLD)
BUILTIN(screen_paint, screen_paint_bf, bfArgs("n"), plain_bf_maintainer, BF_ACTS_ON_WORLD)
BUILTIN(screen_putch, screen_putch_bf, bfArgs("n"), plain_bf_maintainer, BF_ACTS_ON_WORLD)

// 360-368
BUILTIN(screen_drawbox, screen_drawbox_bf, bfArgs("n"), plain_bf_maintainer, BF_ACTS_ON_WORLD)
BUILTIN(screen_size, screen_size_bf, bfArgs("n"), plain_bf_maintainer, BF_ACTS_ON_WORLD)
BUILTIN(screen_resize, screen_resize_bf, bfArgs("n"), plain_bf_maintainer, BF_ACTS_ON_WORLD)
BUILTIN(screen_drawtext, screen_drawtext_bf, bfArgs("n"), plain_bf_maintainer, BF_ACTS_ON_WORLD)
BUILTIN(screen_moveto, screen_moveto_bf, bfArgs("n"), plain_bf_maintainer, BF_ACTS_ON_WORLD)
BUILTIN(screen_getyx, screen_getyx_bf, bfArgs("n"), plain_bf_maintainer, BF_ACTS_ON_WORLD)
BUILTIN(screen_setcolor, screen_setcolor_bf, bfArgs("n"), plain_bf_maintainer, BF_ACTS_ON_WORLD)
BUILTIN(screen_refresh, screen_refresh_bf, bfArgs("n"), plain_bf_maintainer, BF_ACTS_ON_WORLD)
BUILTIN(sleep, sleep_bf, bfArgs("n"), plain_bf_maintainer, BF_ACTS_ON_WORLD, BF_ARGS(1, 1))
