// The builtin list: one line per builtin function, in registration order, expanded wherever
// BUILTIN is defined. The order fixes each builtin's index, the same in the global table and
// in the builtin table; the parser relies on the two agreeing, and saved texts on the indices
// staying put, so lines are only ever added at the end.
//
// BUILTIN(name, stem, form)
//   name   the name the builtin is registered under; its index is BF_INDEX_<name>
//   stem   its maintainer is <stem>_bf_maintainer; the stem differs from the name where one
//          maintainer predates the name it is registered under
//   form   the maintainer's signature: FULL (mode, bf, parmvec, value, fieldindex) or
//          BUILD_ONLY (mode, bf, parmvec), for maintainers that never see a change
//
// BUILTIN_SHADOWED(name, stem, form, n)
//   a name that a later line registers again: it still takes an index (BF_INDEX_<name>_<n>,
//   n counting the shadowed lines of that name from 1), but lookups by name find the last line.
//
// Only a name or stem pasted with # or ## is safe here (a name may be a library macro's).
// No include guard: an includer defines BUILTIN and BUILTIN_SHADOWED, includes the list and
// undefines both.


// 0-9
BUILTIN(trivial, trivial, FULL)
BUILTIN(rand, rand, FULL)
BUILTIN(abs, abs, FULL)
BUILTIN(sign, sign, FULL)
BUILTIN(arg, arg, FULL)
BUILTIN(size, size, FULL)
BUILTIN(length, length, FULL)
BUILTIN(nrows, nrows, FULL)
BUILTIN(ncols, ncols, FULL)
BUILTIN(sin, sin, FULL)

// 10-19
BUILTIN(asin, asin, FULL)
BUILTIN(cos, cos, FULL)
BUILTIN(acos, acos, FULL)
BUILTIN(tan, tan, FULL)
BUILTIN(cot, cot, FULL)
BUILTIN(atan, atan, FULL)
BUILTIN(atan2, atan2, FULL)
BUILTIN(exp, exp, FULL)
BUILTIN(sec, sec, FULL)
BUILTIN(csc, csc, FULL)

// 20-29
BUILTIN(log, log, FULL)
BUILTIN(ln, ln, FULL)
BUILTIN(log10, log10, FULL)
BUILTIN(sinh, sinh, FULL)
BUILTIN(cosh, cosh, FULL)
BUILTIN(tanh, tanh, FULL)
BUILTIN(sqrt, sqrt, FULL)
BUILTIN(cbrt, cbrt, FULL)
BUILTIN(choose, choose, FULL)
BUILTIN(factorial, factorial, FULL)

// 30-39
BUILTIN(gamma, gamma, FULL)
BUILTIN(beta, beta, FULL)
BUILTIN(j0, j0, FULL)
BUILTIN(j1, j1, FULL)
BUILTIN_SHADOWED(jn, jn, FULL, 1)
BUILTIN(y0, y0, FULL)
BUILTIN(y1, y1, FULL)
BUILTIN_SHADOWED(yn, yn, FULL, 1)
BUILTIN(identity, identity, FULL)
BUILTIN(symm, symm, FULL)

// 40-49
BUILTIN(upper, upper, FULL)
BUILTIN(lower, lower, FULL)
BUILTIN(band, band, FULL)
BUILTIN(clock, clock, FULL)
BUILTIN(time, time, FULL)
BUILTIN(etime, etime, FULL)
BUILTIN(diff, diff, FULL)
BUILTIN(ceil, ceil, FULL)
BUILTIN(fix, fix, FULL)
BUILTIN(floor, floor, FULL)

// 50-59
BUILTIN(round, round, FULL)
BUILTIN(real, real, FULL)
BUILTIN(imag, imag, FULL)
BUILTIN(conj, conj, FULL)
BUILTIN(linspace, linspace, FULL)
BUILTIN(range, range, FULL)
BUILTIN(rowrange, rowrange, FULL)
BUILTIN(columnrange, columnrange, FULL)
BUILTIN(max, max, FULL)
BUILTIN(min, min, FULL)

// 60-69
BUILTIN(rowmax, rowmax, FULL)
BUILTIN(rowmin, rowmin, FULL)
BUILTIN(columnmax, columnmax, FULL)
BUILTIN(columnmin, columnmin, FULL)
BUILTIN(trace, trace, FULL)
BUILTIN(det, det, FULL)
BUILTIN(inverse, inverse, FULL)
BUILTIN(sum, sum, FULL)
BUILTIN(mean, mean, FULL)
BUILTIN(var, var, FULL)

// 70-79
BUILTIN(stddev, stddev, FULL)
BUILTIN(rowsum, rowsum, FULL)
BUILTIN(rowmean, rowmean, FULL)
BUILTIN(rowvar, rowvar, FULL)
BUILTIN(rowstddev, rowstddev, FULL)
BUILTIN(columnsum, columnsum, FULL)
BUILTIN(columnmean, columnmean, FULL)
BUILTIN(columnvar, columnvar, FULL)
BUILTIN(columnstddev, columnstddev, FULL)
BUILTIN(dot, dot, FULL)

// 80-89
BUILTIN(cross, cross, FULL)
BUILTIN(norm, norm, FULL)
BUILTIN(cond, cond, FULL)
BUILTIN(trans, trans, FULL)
BUILTIN(sort, sort, FULL)
BUILTIN(rowsort, rowsort, FULL)
BUILTIN(columnsort, columnsort, FULL)
BUILTIN(indexsort, indexsort, FULL)
BUILTIN(rowindexsort, rowindexsort, FULL)
BUILTIN(columnindexsort, columnindexsort, FULL)

// 90-99
BUILTIN(reverse, reverse, FULL)
BUILTIN(rowreverse, rowreverse, FULL)
BUILTIN(columnreverse, columnreverse, FULL)
BUILTIN(find, find, FULL)
BUILTIN(findall, findall, FULL)
BUILTIN(substitute, subs, FULL)
BUILTIN(reshape, reshape, FULL)
BUILTIN(gcd, gcd, FULL)
BUILTIN(lcm, lcm, FULL)
BUILTIN(qr, qr, FULL)

// 100-109
BUILTIN(svd, svd, FULL)
BUILTIN(rank, rank, FULL)
BUILTIN(lu, lu, FULL)
BUILTIN(LU, LU, FULL)
BUILTIN(QR, QR, FULL)
BUILTIN(SVD, SVD, FULL)
BUILTIN(fft, fft, FULL)
BUILTIN(ifft, ifft, FULL)
BUILTIN(isnan, isnan, FULL)
BUILTIN(hasnan, hasnan, FULL)

// 110-119
BUILTIN(isfinite, isfinite, FULL)
BUILTIN(eig, eig, FULL)
BUILTIN(cholesky, cholesky, FULL)
BUILTIN(binary, binary, FULL)
BUILTIN(newlist, newlist, FULL)
BUILTIN(newstring, newstring, FULL)
BUILTIN(zeros, zeros, FULL)
BUILTIN(ones, ones, FULL)
BUILTIN_SHADOWED(_sparse, _sparse, FULL, 1)
BUILTIN(sparsity, sparsity, FULL)

// 120-129
BUILTIN(reptile, reptile, FULL)
BUILTIN(gauss, gauss, FULL)
BUILTIN(normal, normal, FULL)
BUILTIN(gammarv, gammarv, FULL)
BUILTIN(betarv, betarv, FULL)
BUILTIN(binomial, binomial, FULL)
BUILTIN(poisson, poisson, FULL)
BUILTIN(chi, chi, FULL)
BUILTIN(frv, frv, FULL)
BUILTIN(student, student, FULL)

// 130-139
BUILTIN(geometric, geometric, FULL)
BUILTIN(hypergeom, hypergeom, FULL)
BUILTIN(multinomial, multinomial, FULL)
BUILTIN(poly, poly, FULL)
BUILTIN(regexp, regexp, FULL)
BUILTIN(regsub, regsub, FULL)
BUILTIN(fopen, open, FULL)
BUILTIN(close, close, FULL)
BUILTIN(mode, mode, FULL)
BUILTIN(status, status, FULL)

// 140-149
BUILTIN(readline, getline, FULL)
BUILTIN(writeline, writeline, FULL)
BUILTIN(sprintf, sprintf, FULL)
BUILTIN(sscanf, sscanf, FULL)
BUILTIN(fscanf, fscanf, FULL)
BUILTIN(fprintf, fprintf, FULL)
BUILTIN(print, print, FULL)
BUILTIN(printf, printf, FULL)
BUILTIN(pause, pause, FULL)
BUILTIN(panic, panic, FULL)

// 150-159
BUILTIN(disp, disp, FULL)
BUILTIN(type, type, FULL)
BUILTIN(int1d, int1d, BUILD_ONLY)
BUILTIN(dsolve, dsolve, BUILD_ONLY)
BUILTIN(cspline, cspline, FULL)
BUILTIN(splinefit, splinefit, FULL)
BUILTIN(run, run, FULL)
BUILTIN(with, with, FULL)
BUILTIN(matinfo, matinfo, FULL)
BUILTIN(exist, exist, FULL)

// 160-169
BUILTIN(to_set, to_set, FULL)
BUILTIN(_R, _R, FULL)
BUILTIN(_R2, _R2, FULL)
BUILTIN(_R3, _R3, FULL)
BUILTIN(_R4, _R4, FULL)
BUILTIN(_Rn, _Rn, FULL)
BUILTIN(_R22, _R22, FULL)
BUILTIN(_R33, _R33, FULL)
BUILTIN(_R44, _R44, FULL)
BUILTIN(_Rnn, _Rnn, FULL)

// 170-179
BUILTIN(_R21, _R21, FULL)
BUILTIN(_R31, _R31, FULL)
BUILTIN(_R41, _R41, FULL)
BUILTIN(_Rn1, _Rn1, FULL)
BUILTIN(_R12, _R12, FULL)
BUILTIN(_R13, _R13, FULL)
BUILTIN(_R14, _R14, FULL)
BUILTIN(_R1n, _R1n, FULL)
BUILTIN(_Rmn, _Rmn, FULL)
BUILTIN(_Z, _Z, FULL)

// 180-189
BUILTIN(_Z2, _Z2, FULL)
BUILTIN(_Z3, _Z3, FULL)
BUILTIN(_Z4, _Z4, FULL)
BUILTIN(_Zn, _Zn, FULL)
BUILTIN(_Z22, _Z22, FULL)
BUILTIN(_Z33, _Z33, FULL)
BUILTIN(_Z44, _Z44, FULL)
BUILTIN(_Znn, _Znn, FULL)
BUILTIN(_Z21, _Z21, FULL)
BUILTIN(_Z31, _Z31, FULL)

// 190-199
BUILTIN(_Z41, _Z41, FULL)
BUILTIN(_Zn1, _Zn1, FULL)
BUILTIN(_Z12, _Z12, FULL)
BUILTIN(_Z13, _Z13, FULL)
BUILTIN(_Z14, _Z14, FULL)
BUILTIN(_Z1n, _Z1n, FULL)
BUILTIN(_Zmn, _Zmn, FULL)
BUILTIN_SHADOWED(_C, _C, FULL, 1)
BUILTIN(_C2, _C2, FULL)
BUILTIN(_C3, _C3, FULL)

// 200-209
BUILTIN(_C4, _C4, FULL)
BUILTIN(_Cn, _Cn, FULL)
BUILTIN(_C22, _C22, FULL)
BUILTIN(_C33, _C33, FULL)
BUILTIN(_C44, _C44, FULL)
BUILTIN(_Cnn, _Cnn, FULL)
BUILTIN(_C21, _C21, FULL)
BUILTIN(_C31, _C31, FULL)
BUILTIN(_C41, _C41, FULL)
BUILTIN(_Cn1, _Cn1, FULL)

// 210-219
BUILTIN(_C12, _C12, FULL)
BUILTIN(_C13, _C13, FULL)
BUILTIN(_C14, _C14, FULL)
BUILTIN(_C1n, _C1n, FULL)
BUILTIN(_Cmn, _Cmn, FULL)
BUILTIN(_D, _D, FULL)
BUILTIN(_D2, _D2, FULL)
BUILTIN(_D3, _D3, FULL)
BUILTIN(_D4, _D4, FULL)
BUILTIN(_Dn, _Dn, FULL)

// 220-229
BUILTIN(_D22, _D22, FULL)
BUILTIN(_D33, _D33, FULL)
BUILTIN(_D44, _D44, FULL)
BUILTIN(_Dnn, _Dnn, FULL)
BUILTIN(_D21, _D21, FULL)
BUILTIN(_D31, _D31, FULL)
BUILTIN(_D41, _D41, FULL)
BUILTIN(_Dn1, _Dn1, FULL)
BUILTIN(_D12, _D12, FULL)
BUILTIN(_D13, _D13, FULL)

// 230-239
BUILTIN(_D14, _D14, FULL)
BUILTIN(_D1n, _D1n, FULL)
BUILTIN(_Dmn, _Dmn, FULL)
BUILTIN(_I, _I, FULL)
BUILTIN(_I2, _I2, FULL)
BUILTIN(_I3, _I3, FULL)
BUILTIN(_I4, _I4, FULL)
BUILTIN(_In, _In, FULL)
BUILTIN(_I22, _I22, FULL)
BUILTIN(_I33, _I33, FULL)

// 240-249
BUILTIN(_I44, _I44, FULL)
BUILTIN(_Inn, _Inn, FULL)
BUILTIN(_I21, _I21, FULL)
BUILTIN(_I31, _I31, FULL)
BUILTIN(_I41, _I41, FULL)
BUILTIN(_In1, _In1, FULL)
BUILTIN(_I12, _I12, FULL)
BUILTIN(_I13, _I13, FULL)
BUILTIN(_I14, _I14, FULL)
BUILTIN(_I1n, _I1n, FULL)

// 250-259
BUILTIN(_Imn, _Imn, FULL)
BUILTIN(_B, _B, FULL)
BUILTIN(_L, _L, FULL)
BUILTIN(_M, _M, FULL)
BUILTIN(_B2, _B2, FULL)
BUILTIN(_B3, _B3, FULL)
BUILTIN(_B4, _B4, FULL)
BUILTIN(_Bn, _Bn, FULL)
BUILTIN(_B22, _B22, FULL)
BUILTIN(_B33, _B33, FULL)

// 260-269
BUILTIN(_B44, _B44, FULL)
BUILTIN(_Bnn, _Bnn, FULL)
BUILTIN(_B21, _B21, FULL)
BUILTIN(_B31, _B31, FULL)
BUILTIN(_B41, _B41, FULL)
BUILTIN(_Bn1, _Bn1, FULL)
BUILTIN(_B12, _B12, FULL)
BUILTIN(_B13, _B13, FULL)
BUILTIN(_B14, _B14, FULL)
BUILTIN(_B1n, _B1n, FULL)

// 270-279
BUILTIN(_Bmn, _Bmn, FULL)
BUILTIN(_DC, _DC, FULL)
BUILTIN(_DC2, _DC2, FULL)
BUILTIN(_DC3, _DC3, FULL)
BUILTIN(_DC4, _DC4, FULL)
BUILTIN(_DCn, _DCn, FULL)
BUILTIN(_DC22, _DC22, FULL)
BUILTIN(_DC33, _DC33, FULL)
BUILTIN(_DC44, _DC44, FULL)
BUILTIN(_DCnn, _DCnn, FULL)

// 280-289
BUILTIN(_DC21, _DC21, FULL)
BUILTIN(_DC31, _DC31, FULL)
BUILTIN(_DC41, _DC41, FULL)
BUILTIN(_DCn1, _DCn1, FULL)
BUILTIN(_DC12, _DC12, FULL)
BUILTIN(_DC13, _DC13, FULL)
BUILTIN(_DC14, _DC14, FULL)
BUILTIN(_DC1n, _DC1n, FULL)
BUILTIN(_DCmn, _DCmn, FULL)
BUILTIN(_string, _string, FULL)

// 290-299
BUILTIN(_list, _list, FULL)
BUILTIN(_hash, _hash, FULL)
BUILTIN(_obj, _obj, FULL)
BUILTIN(_class, _class, FULL)
BUILTIN(_bf, _bf, FULL)
BUILTIN(_uf, _uf, FULL)
BUILTIN(_C, _C, FULL)
BUILTIN(asinh, asinh, FULL)
BUILTIN(atanh, atanh, FULL)
BUILTIN(acosh, acosh, FULL)

// 300-309
BUILTIN_SHADOWED(jn, jn, FULL, 2)
BUILTIN(yn, yn, FULL)
BUILTIN(jv, jv, FULL)
BUILTIN(airy, airy, FULL)
BUILTIN(i0, i0, FULL)
BUILTIN(i0e, i0e, FULL)
BUILTIN(i1, i1, FULL)
BUILTIN(i1e, i1e, FULL)
BUILTIN(k0, k0, FULL)
BUILTIN(k0e, k0e, FULL)

// 310-319
BUILTIN(k1, k1, FULL)
BUILTIN(k1e, k1e, FULL)
BUILTIN(jn, jn, FULL)
BUILTIN(iv, iv, FULL)
BUILTIN(hyperg, hyperg, FULL)
BUILTIN(ei, ei, FULL)
BUILTIN(ellie, ellie, FULL)
BUILTIN(ellik, ellik, FULL)
BUILTIN(ellpe, ellpe, FULL)
BUILTIN(ellpj, ellpj, FULL)

// 320-329
BUILTIN(ellpk, ellpk, FULL)
BUILTIN(fresnl, fresnl, FULL)
BUILTIN(hyp2f1, hyp2f1, FULL)
BUILTIN(igamc, igamc, FULL)
BUILTIN(igam, igam, FULL)
BUILTIN(igami, igami, FULL)
BUILTIN(incbet, incbet, FULL)
BUILTIN(incbi, incbi, FULL)
BUILTIN(log2, log2, FULL)
BUILTIN(psi, psi, FULL)

// 330-339
BUILTIN(rgamma, rgamma, FULL)
BUILTIN(shichi, shichi, FULL)
BUILTIN(sici, sici, FULL)
BUILTIN(spence, spence, FULL)
BUILTIN(zeta, zeta, FULL)
BUILTIN(zetac, zetac, FULL)
BUILTIN(ndtr, ndtr, FULL)
BUILTIN(erf, erf, FULL)
BUILTIN(erfc, erfc, FULL)
BUILTIN(ndtri, ndtri, FULL)

// 340-349
BUILTIN(stack, newstack, FULL)
BUILTIN(queue, newqueue, FULL)
BUILTIN(newpointer, newpointer, FULL)
BUILTIN(newptrset, newptrset, FULL)
BUILTIN(newptrnset, newptrnset, FULL)
BUILTIN(trim, trim, FULL)
BUILTIN(ltrim, ltrim, FULL)
BUILTIN(rtrim, rtrim, FULL)
BUILTIN(split, split, FULL)
BUILTIN(strcmp, strcmp, FULL)

// 350-359
BUILTIN(hashcode, hashcode, FULL)
BUILTIN(convert, convert, FULL)
BUILTIN(_sparse, _sparse, FULL)
BUILTIN(objsizes, objsizes, FULL)
BUILTIN(screen_init, screen_init, FULL)
BUILTIN(screen_end, screen_end, FULL)
BUILTIN(screen_getch, screen_getch, FULL)
BUILTIN(screen_erase, screen_erase, FULL)
BUILTIN(screen_paint, screen_paint, FULL)
BUILTIN(screen_putch, screen_putch, FULL)

// 360-368
BUILTIN(screen_drawbox, screen_drawbox, FULL)
BUILTIN(screen_size, screen_size, FULL)
BUILTIN(screen_resize, screen_resize, FULL)
BUILTIN(screen_drawtext, screen_drawtext, FULL)
BUILTIN(screen_moveto, screen_moveto, FULL)
BUILTIN(screen_getyx, screen_getyx, FULL)
BUILTIN(screen_setcolor, screen_setcolor, FULL)
BUILTIN(screen_refresh, screen_refresh, FULL)
BUILTIN(sleep, sleep, FULL)
