' CatForm: the names of the open database's nine categories, kept in its ".CAT" companion.
Begin Form CatForm
   Caption     = "DataBase Category Setup"
   BorderStyle = 3
   ControlBox  = False
   Width       = 5100
   Height      = 3900
   Begin RededuList3D CATS
      TabIndex    = 0
      Left        = 150
      Top         = 150
      Width       = 4650
      Height      = 2700
   End
   Begin CommandButton OkButton
      Caption     = "&Ok"
      Default     = True
      TabIndex    = 1
      Left        = 2400
      Top         = 2970
      Width       = 1125
      Height      = 345
   End
   Begin CommandButton CancelButton
      Caption     = "&Cancel"
      Cancel      = True
      TabIndex    = 2
      Left        = 3675
      Top         = 2970
      Width       = 1125
      Height      = 345
   End
End
