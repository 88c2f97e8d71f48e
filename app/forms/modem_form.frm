' ModemForm ("Modem Setup"): the modem's command strings, a choice list kept in "MODEM.CFG". It
' is loaded hidden at start-up, so that the dialer finds the strings in its list Con.
Begin Form ModemForm
   Caption     = "Modem Setup"
   BorderStyle = 3
   MaxButton   = False
   MinButton   = False
   Width       = 5700
   Height      = 3600
   Begin RededuList3D Con
      Left        = 150
      Top         = 150
      Width       = 5100
      Height      = 2310
      TabIndex    = 0
   End
   Begin CommandButton OKButton
      Caption     = "&Ok"
      Default     = True
      Left        = 2910
      Top         = 2580
      Width       = 1125
      Height      = 345
      TabIndex    = 1
   End
   Begin CommandButton CancelButton
      Caption     = "&Cancel"
      Cancel      = True
      Left        = 4125
      Top         = 2580
      Width       = 1125
      Height      = 345
      TabIndex    = 2
   End
End
